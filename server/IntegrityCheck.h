#pragma once

#include "ConnectionSettings.h"

#include <QStringList>
#include <chrono>
#include <vector>

struct sqlite3;

namespace korva::server {

//! SQLite's own check of the files of a stand-in folder: every page, record and index entry.
class IntegrityCheck {
public:
    enum class Depth {
        Quick, // PRAGMA quick_check: the pages and records, not whether indexes match their tables
        Full   // PRAGMA integrity_check: everything
    };

    enum class Verdict { Sound, Damaged, Missing, Locked, Unreadable };

    struct FileReport {
        QString fileName;
        Verdict verdict = Verdict::Sound;
        QStringList problems; // SQLite's findings, or why the file could not be checked
    };

    //! SQLite's findings on the database schema of db ("main" or an attached schema); empty when
    //! it is sound. Throws SqliteError when the check cannot run.
    static QStringList problemsOf(sqlite3* db, const QString& schema, Depth depth);

    //! Checks each file (a stand-in folder's files()), each on a connection of its own that rolls
    //! back a crashed transaction first, and reports on each; never throws for a file.
    static std::vector<FileReport>
    checkFiles(const QStringList& files, Depth depth,
               std::chrono::milliseconds busyTimeout = ConnectionSettings::defaultBusyTimeout);

    static QString describe(Verdict verdict);
};

} // namespace korva::server
