/*
 * Judges database files one at a time and sums each up as a verdict with findings. inspect() opens
 * the file and hands it to judgeContent(), which goes from SQLite's own check to the expected
 * tables and then the marker row, and stops at the first stage that fails. Errors thrown on the
 * way become verdicts too. FileReport::reason() turns the result into a phrase for the user, while
 * describe() gives the bare verdict.
 */
#include "IntegrityCheck.h"

#include "FolderMarker.h"
#include "SchemaTables.h"
#include "SqliteDatabase.h"
#include "SqliteError.h"
#include "SqliteStatement.h"

#include <QFileInfo>

namespace korva::server {

namespace {

// Enough findings to tell what is wrong; a badly damaged file can have millions.
constexpr int maximumFindings = 20;

// Views and indexes are left out, but SQLite's internal tables, such as sqlite_sequence, are in
// the list.
QStringList tablesOf(sqlite3* db) {
    SqliteStatement select(db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'"));
    QStringList tables;
    while (select.step())
        tables << select.text(0);
    return tables;
}

//! The content of a readable file: its tables, SQLite's check, its schema's tables.
void judgeContent(sqlite3* db, IntegrityCheck::Depth depth, IntegrityCheck::FileReport& report) {
    // The first read takes the shared lock, and with it rolls back a crashed transaction's journal.
    const QStringList tables = tablesOf(db);
    // The check comes before the comparison of tables, so that a damaged file is called damaged
    // and not foreign. At Structure depth only a lack of tables can give that verdict here.
    if (depth != IntegrityCheck::Depth::Structure)
        report.problems = IntegrityCheck::problemsOf(db, QStringLiteral("main"), depth);
    // SQLite opens a file of zero bytes as a valid empty database and its check answers "ok", so
    // this case needs a test of its own.
    if (tables.isEmpty())
        report.problems << QStringLiteral("holds no tables");
    if (!report.problems.isEmpty()) {
        report.verdict = IntegrityCheck::Verdict::Damaged;
        return;
    }
    // The file's name decides which tables it must hold; the marker is looked up only when none of
    // them is missing.
    const QStringList missing = SchemaTables::missingFrom(SchemaTables::expectedIn(report.fileName), tables);
    if (!missing.isEmpty()) {
        report.verdict = IntegrityCheck::Verdict::Foreign;
        report.problems << QStringLiteral("holds the tables of another schema or program (missing: %1)")
                               .arg(missing.join(QStringLiteral(", ")));
    } else if (report.fileName == FolderMarker::mainFileName() && !FolderMarker::isIn(db)) {
        report.verdict = IntegrityCheck::Verdict::Foreign;
        report.problems << QStringLiteral("belongs to something else (no Korva stand-in catalogue)");
    }
}

} // namespace

QString IntegrityCheck::FileReport::reason(std::chrono::milliseconds busyTimeout) const {
    // A few findings tell what is wrong; korva-db check lists them all.
    // SQLite may give several findings in one row, a line each, after a "*** in database" line.
    constexpr qsizetype shown = 3;
    // Findings are counted by line, not by row: one row with a "*** in database" line and five
    // findings shows three of them and "and 2 more".
    QStringList lines;
    for (const QString& problem : problems) {
        for (const QString& line : problem.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1String("*** in database")))
                lines << line.trimmed();
        }
    }
    QString findings = lines.mid(0, shown).join(QStringLiteral("; "));
    if (lines.size() > shown)
        findings += QStringLiteral("; and %1 more (korva-db check lists them)").arg(lines.size() - shown);
    switch (verdict) {
    case Verdict::Sound:
        return {};
    case Verdict::Damaged:
        return QStringLiteral("is damaged: %1").arg(findings);
    case Verdict::Missing:
        return QStringLiteral("is missing");
    case Verdict::Foreign:
        return findings;
    case Verdict::Locked:
        return QStringLiteral("is locked by another program (waited %1 ms): %2")
            .arg(busyTimeout.count())
            .arg(findings);
    case Verdict::Unreadable:
        return QStringLiteral("cannot be read: %1").arg(findings);
    }
    return findings;
}

QStringList IntegrityCheck::problemsOf(sqlite3* db, const QString& schema, Depth depth) {
    // The schema names are "main" or our own constants, never user text.
    const QString pragma =
        depth == Depth::Quick ? QStringLiteral("quick_check") : QStringLiteral("integrity_check");
    SqliteStatement check(db,
                          QStringLiteral("PRAGMA \"%1\".%2(%3)").arg(schema, pragma).arg(maximumFindings));
    QStringList findings;
    while (check.step())
        findings << check.text(0);
    // SQLite reports a sound database as a single row "ok", which must not be passed on as a
    // finding.
    if (findings == QStringList{QStringLiteral("ok")})
        return {};
    return findings;
}

IntegrityCheck::FileReport IntegrityCheck::inspect(const QString& file, Depth depth,
                                                   std::chrono::milliseconds busyTimeout) {
    FileReport report{QFileInfo(file).fileName(), Verdict::Sound, {}};
    // Tested before opening, so that an absent file gets its own verdict and not an open error. A
    // folder of that name counts as missing too.
    if (!QFileInfo(file).isFile()) {
        report.verdict = Verdict::Missing;
        return report;
    }
    try {
        // The connection is read-write although nothing is changed on purpose: rolling back a
        // crashed transaction's journal means writing to the file.
        const SqliteDatabase db(file, SqliteDatabase::Mode::ReadWrite, busyTimeout);
        judgeContent(db.handle(), depth, report);
    } catch (const SqliteError& error) {
        // Wherever judgeContent() throws this error, problems is still empty, so the error's text
        // becomes the only finding.
        report.verdict = error.isLock()     ? Verdict::Locked
                         : error.isDamage() ? Verdict::Damaged
                                            : Verdict::Unreadable;
        report.problems << error.message();
    }
    return report;
}

// The reports keep the order of files. The files are opened one after another, so the waits for
// several locked files add up.
std::vector<IntegrityCheck::FileReport> IntegrityCheck::checkFiles(const QStringList& files, Depth depth,
                                                                   std::chrono::milliseconds busyTimeout) {
    std::vector<FileReport> reports;
    reports.reserve(static_cast<std::size_t>(files.size()));
    for (const QString& file : files)
        reports.push_back(inspect(file, depth, busyTimeout));
    return reports;
}

QString IntegrityCheck::describe(Verdict verdict) {
    switch (verdict) {
    case Verdict::Sound:
        return QStringLiteral("ok");
    case Verdict::Damaged:
        return QStringLiteral("damaged");
    case Verdict::Missing:
        return QStringLiteral("missing");
    case Verdict::Foreign:
        return QStringLiteral("not the file of its schema");
    case Verdict::Locked:
        return QStringLiteral("locked by another program");
    case Verdict::Unreadable:
        return QStringLiteral("cannot be read");
    }
    return {};
}

} // namespace korva::server
