#include "DatabaseFolder.h"

#include "FolderMarker.h"
#include "IntegrityCheck.h"
#include "SqliteDatabase.h"
#include "SqliteError.h"
#include "SqliteStatement.h"
#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace korva::server {

DatabaseFolder::DatabaseFolder(QString path)
    : m_path(QDir::cleanPath(std::move(path))) {}

// An entry added here becomes a file that checkUsable() demands and attachTo() attaches. SQLite's
// default limit is ten attached databases to a connection.
const std::vector<SchemaFile>& DatabaseFolder::schemas() {
    static const std::vector<SchemaFile> list{
        {QStringLiteral("KORVA"), QStringLiteral("korva.db")},
        {QStringLiteral("KORVA_FIS"), QStringLiteral("korva_fis.db")},
        {QStringLiteral("KORVA_CST"), QStringLiteral("korva_cst.db")},
        {QStringLiteral("KORVA_GER"), QStringLiteral("korva_ger.db")},
        {QStringLiteral("KORVA_PCP"), QStringLiteral("korva_pcp.db")},
    };
    return list;
}

QString DatabaseFolder::mainFile() const {
    return QDir(m_path).filePath(FolderMarker::mainFileName());
}

QString DatabaseFolder::fileOf(const SchemaFile& schema) const {
    return QDir(m_path).filePath(schema.fileName);
}

QStringList DatabaseFolder::files() const {
    QStringList list{mainFile()};
    for (const SchemaFile& schema : schemas())
        list << fileOf(schema);
    return list;
}

// A DatabaseError on opening or reading counts as no marker, so state() then reports the folder as
// Foreign. Read-only mode keeps the look from changing the file.
bool DatabaseFolder::hasMarker(std::chrono::milliseconds busyTimeout) const {
    if (!QFileInfo(mainFile()).isFile())
        return false;
    try {
        const SqliteDatabase db(mainFile(), SqliteDatabase::Mode::ReadOnly, busyTimeout);
        return FolderMarker::isIn(db.handle());
    } catch (const db::DatabaseError&) {
        return false;
    }
}

DatabaseFolder::State DatabaseFolder::state() const {
    const QDir dir(m_path);
    if (!dir.exists())
        return State::Missing;
    // Hidden and system entries count too: a folder holding just a dot file is not Empty.
    if (dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return State::Empty;
    return hasMarker() ? State::StandIn : State::Foreign;
}

std::vector<SchemaFile> DatabaseFolder::checkUsable(std::chrono::milliseconds busyTimeout,
                                                    Verification verification) const {
    const auto refuse = [this](const QString& reason) {
        throw db::DatabaseError(
            QStringLiteral("%1 is not a usable Korva stand-in database: %2").arg(m_path, reason));
    };
    if (!QFileInfo(m_path).isDir())
        refuse(QStringLiteral("the folder does not exist"));
    // Every file gets SQLite's quick check, the large ledger included: a file damaged where the
    // session does not happen to read would otherwise be written into. In the background mode the
    // large schema files get it on a thread; after a crash, when damage is likeliest, all now.
    const bool deferring = verification == Verification::InBackground && !holdsJournals();
    // Whether to defer is settled before the first inspection, because rolling a journal back also
    // removes the file that holdsJournals() looks for.
    const auto reasonOf = [busyTimeout](const QString& file, IntegrityCheck::Depth depth) {
        return IntegrityCheck::inspect(file, depth, busyTimeout).reason(busyTimeout);
    };
    // An empty reason means that the file passed; refuse() throws, so the first bad file ends the
    // check.
    if (const QString reason = reasonOf(mainFile(), IntegrityCheck::Depth::Quick); !reason.isEmpty())
        refuse(QStringLiteral("%1 %2").arg(FolderMarker::mainFileName(), reason));
    std::vector<SchemaFile> deferred;
    for (const SchemaFile& schema : schemas()) {
        // korva.db is small, and the session's parameter rows are written into it at once.
        const bool defer = deferring && schema.schema != QStringLiteral("KORVA");
        const IntegrityCheck::Depth depth =
            defer ? IntegrityCheck::Depth::Structure : IntegrityCheck::Depth::Quick;
        if (const QString reason = reasonOf(fileOf(schema), depth); !reason.isEmpty())
            refuse(QStringLiteral("%1 (schema %2) %3").arg(schema.fileName, schema.schema, reason));
        if (defer)
            deferred.push_back(schema);
    }
    // Empty when nothing was deferred, otherwise the four schema files from korva_fis.db to
    // korva_pcp.db.
    return deferred;
}

// SQLite names a roll-back journal after its database, as in korva_cst.db-journal, and puts -mj
// into the name of the journal that ties a commit over several files together.
bool DatabaseFolder::holdsJournals() const {
    return !QDir(m_path)
                .entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden)
                .isEmpty();
}

void DatabaseFolder::attachTo(sqlite3* db) const {
    for (const SchemaFile& schema : schemas()) {
        // The schema names are our own constants; the file name is bound.
        SqliteStatement attach(db, QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(schema.schema));
        attach.bindText(1, fileOf(schema));
        attach.execute();
    }
}

// Schemas ahead of the one that fails have already been switched when the exception leaves.
void DatabaseFolder::useRollbackJournal(sqlite3* db) {
    QStringList names{QStringLiteral("main")};
    for (const SchemaFile& schema : schemas())
        names << schema.schema;
    for (const QString& name : names) {
        // Leaving WAL needs the file to itself; SQLite then keeps the mode it had, or reports the
        // file locked.
        QString mode;
        try {
            SqliteStatement pragma(db, QStringLiteral("PRAGMA \"%1\".journal_mode = DELETE").arg(name));
            mode = pragma.step() ? pragma.text(0).toLower() : QString();
        } catch (const SqliteError& error) {
            mode = error.message();
        }
        if (mode != QStringLiteral("delete"))
            throw db::DatabaseError(
                QStringLiteral("Schema %1 cannot be put in the rollback journal that commits "
                               "the files together (%2); close the other programs that "
                               "use it")
                    .arg(name, mode));
    }
}

} // namespace korva::server
