#include "IntegrityCheck.h"

#include "SqliteDatabase.h"
#include "SqliteError.h"
#include "SqliteStatement.h"

#include <QFileInfo>

namespace korva::server {

namespace {
// Enough findings to tell what is wrong; a badly damaged file can have millions.
constexpr int maximumFindings = 20;
} // namespace

QStringList IntegrityCheck::problemsOf(sqlite3* db, const QString& schema, Depth depth) {
    // The schema names are "main" or our own constants, never user text.
    const QString pragma =
        depth == Depth::Quick ? QStringLiteral("quick_check") : QStringLiteral("integrity_check");
    SqliteStatement check(db,
                          QStringLiteral("PRAGMA \"%1\".%2(%3)").arg(schema, pragma).arg(maximumFindings));
    QStringList findings;
    while (check.step())
        findings << check.text(0);
    if (findings == QStringList{QStringLiteral("ok")})
        return {};
    return findings;
}

std::vector<IntegrityCheck::FileReport> IntegrityCheck::checkFiles(const QStringList& files, Depth depth,
                                                                   std::chrono::milliseconds busyTimeout) {
    std::vector<FileReport> reports;
    for (const QString& file : files) {
        FileReport report{QFileInfo(file).fileName(), Verdict::Sound, {}};
        if (!QFileInfo(file).isFile()) {
            report.verdict = Verdict::Missing;
        } else {
            try {
                const SqliteDatabase db(file, SqliteDatabase::Mode::ReadWrite, busyTimeout);
                report.problems = problemsOf(db.handle(), QStringLiteral("main"), depth);
                SqliteStatement tables(db.handle(), QStringLiteral("SELECT COUNT(*) FROM sqlite_schema"));
                if (!tables.step() || tables.toInt(0) == 0)
                    report.problems << QStringLiteral("holds no tables");
                if (!report.problems.isEmpty())
                    report.verdict = Verdict::Damaged;
            } catch (const SqliteError& error) {
                report.verdict = error.isLock()     ? Verdict::Locked
                                 : error.isDamage() ? Verdict::Damaged
                                                    : Verdict::Unreadable;
                report.problems << error.message();
            }
        }
        reports.push_back(report);
    }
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
    case Verdict::Locked:
        return QStringLiteral("locked by another program");
    case Verdict::Unreadable:
        return QStringLiteral("cannot be read");
    }
    return {};
}

} // namespace korva::server
