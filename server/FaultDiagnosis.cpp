/*
 * Sorts an SQLite error message by its wording, then probes the folder's files one by one to name
 * those that the message fits. Damage is sought through IntegrityCheck, a lock by taking each
 * file's write lock for a moment. The probes see the files as they are now, not as they were at
 * the error, so both searches can come back empty and have a text for that case.
 */
#include "FaultDiagnosis.h"

#include "DatabaseFolder.h"
#include "FolderMarker.h"
#include "IntegrityCheck.h"
#include "SqliteDatabase.h"
#include "SqliteError.h"

#include <QStringList>

namespace korva::server {

namespace {

//! The folder's files with the names opening gives them: "main.db", "korva_cst.db (schema KORVA_CST)".
std::vector<std::pair<QString, QString>> namedFiles(const DatabaseFolder& folder) {
    // Each pair holds the path to open and the name to show, the main file first.
    std::vector<std::pair<QString, QString>> files{{folder.mainFile(), FolderMarker::mainFileName()}};
    for (const SchemaFile& schema : DatabaseFolder::schemas())
        files.emplace_back(folder.fileOf(schema),
                           QStringLiteral("%1 (schema %2)").arg(schema.fileName, schema.schema));
    return files;
}

// Files found locked, unreadable or foreign are left out, so an empty list does not prove that
// every file is sound.
QStringList damagedFiles(const DatabaseFolder& folder, IntegrityCheck::Depth depth,
                         std::chrono::milliseconds busyTimeout) {
    QStringList found;
    for (const auto& [file, name] : namedFiles(folder)) {
        const IntegrityCheck::FileReport report = IntegrityCheck::inspect(file, depth, busyTimeout);
        if (report.verdict == IntegrityCheck::Verdict::Damaged ||
            report.verdict == IntegrityCheck::Verdict::Missing)
            found << QStringLiteral("%1 %2").arg(name, report.reason(busyTimeout));
    }
    return found;
}

//! Whether another connection holds file's write lock now (or an exclusive one).
bool isWriteLocked(const QString& file) {
    // BEGIN IMMEDIATE takes the write lock without changing anything, and ROLLBACK gives it back
    // at once. With a timeout of zero, a held lock shows up as an error instead of a wait.
    try {
        SqliteDatabase db(file, SqliteDatabase::Mode::ReadWrite, std::chrono::milliseconds{0});
        db.execute(QStringLiteral("BEGIN IMMEDIATE"));
        db.execute(QStringLiteral("ROLLBACK"));
        return false;
    } catch (const SqliteError& error) {
        // An SqliteError of another sort, not a lock, counts as not locked.
        return error.isLock();
    }
}

} // namespace

FaultDiagnosis::Kind FaultDiagnosis::kindOf(const QString& message) {
    // SQLite's own texts for SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_BUSY and SQLITE_LOCKED.
    if (message.contains(QLatin1String("database disk image is malformed")) ||
        message.contains(QLatin1String("file is not a database")))
        return Kind::Damage;
    if (message.contains(QLatin1String("database is locked")) ||
        message.contains(QLatin1String("database table is locked")))
        return Kind::Lock;
    return Kind::Other;
}

QString FaultDiagnosis::explain(const DatabaseFolder& folder, const QString& message,
                                std::chrono::milliseconds busyTimeout) {
    switch (kindOf(message)) {
    case Kind::Other:
        return message;
    case Kind::Damage: {
        // The full check also compares indexes with their tables, which takes longer, so it runs
        // only when the quick one names no file.
        QStringList found = damagedFiles(folder, IntegrityCheck::Depth::Quick, busyTimeout);
        if (found.isEmpty())
            found = damagedFiles(folder, IntegrityCheck::Depth::Full, busyTimeout);
        // The two-argument arg() fills all places in one pass, so a "%2" inside the message itself
        // would stay as it is.
        if (found.isEmpty())
            return QStringLiteral("%1 (no file of %2 is damaged now; korva-db check %2 tells more)")
                .arg(message, folder.path());
        return QStringLiteral("%1 (%2)").arg(found.join(QStringLiteral("; ")), message);
    }
    case Kind::Lock: {
        QStringList locked;
        for (const auto& [file, name] : namedFiles(folder)) {
            if (isWriteLocked(file))
                locked << name;
        }
        if (locked.isEmpty())
            return QStringLiteral("%1 in %2 (waited %3 ms for another program's lock, which it has let go "
                                  "since: try again)")
                .arg(message, folder.path())
                .arg(busyTimeout.count());
        // The message goes in last, so that no later arg() can replace a place marker in its text.
        return QStringLiteral(
                   "%1 is locked by another program, which holds its write lock (waited %2 ms): %3")
            .arg(locked.join(QStringLiteral(", ")))
            .arg(busyTimeout.count())
            .arg(message);
    }
    }
    return message;
}

} // namespace korva::server
