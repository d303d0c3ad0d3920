#pragma once

#include "ConnectionSettings.h"

#include <QStringList>
#include <chrono>
#include <vector>

struct sqlite3;

namespace korva::server {

//! What a file of a stand-in folder holds and whether SQLite finds it sound: every page, record and
//! index entry, and the tables of its schema. Opening a folder and korva-db check both judge a file
//! here, so that they never disagree on it.
class IntegrityCheck {
public:
    enum class Depth {
        Quick,    // PRAGMA quick_check: the pages and records, not whether indexes match their tables
        Full,     // PRAGMA integrity_check: everything
        Structure // only what the file holds (tables, marker); SQLite's check is left for later
    };

    enum class Verdict {
        Sound,
        Damaged,
        Missing,
        Foreign, // a sound SQLite file that is not the one its name says (another schema's tables)
        Locked,
        Unreadable
    };

    struct FileReport {
        QString fileName;
        Verdict verdict = Verdict::Sound;
        QStringList problems; // SQLite's findings, or why the file could not be checked
        //! Why the file cannot be used, as a phrase after its name ("is damaged: ..."); empty
        //! when sound.
        QString reason(std::chrono::milliseconds busyTimeout) const;
    };

    //! SQLite's findings on the database schema of db ("main" or an attached schema); empty when
    //! it is sound. Throws SqliteError when the check cannot run.
    static QStringList problemsOf(sqlite3* db, const QString& schema, Depth depth);

    //! Judges one file of a stand-in folder on a connection of its own, which rolls back a crashed
    //! transaction first: present, readable, SQLite's check at depth, the tables of its schema (and
    //! for main.db the stand-in's catalogue). Never throws for the file.
    static FileReport inspect(const QString& file, Depth depth,
                              std::chrono::milliseconds busyTimeout = ConnectionSettings::defaultBusyTimeout);

    //! inspect() for each file (a stand-in folder's files()).
    static std::vector<FileReport>
    checkFiles(const QStringList& files, Depth depth,
               std::chrono::milliseconds busyTimeout = ConnectionSettings::defaultBusyTimeout);

    static QString describe(Verdict verdict);
};

} // namespace korva::server
