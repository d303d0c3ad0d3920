#pragma once

#include "ConnectionSettings.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <vector>

struct sqlite3;

namespace korva::server {

//! One attached schema of the stand-in: its Oracle name and the file that holds it.
struct SchemaFile {
    QString schema;   // "KORVA_CST"
    QString fileName; // "korva_cst.db"
};

//! The layout of a stand-in database: a folder holding main.db (DUAL and the catalogue) and one
//! SQLite file per schema. It tells what a folder holds and checks it before anything opens it.
//! Telling never writes; checking writes only what SQLite itself must: the roll-back of a
//! transaction that a crash left half-done.
class DatabaseFolder {
public:
    //! When SQLite's quick check of the large schema files runs for a session.
    enum class Verification {
        BeforeOpening, // all files are checked before the session opens
        InBackground   // main.db and korva.db now, the others on a thread while the session reads
    };

    enum class State {
        Missing, // no such folder
        Empty,   // a folder with nothing in it
        Foreign, // a folder with files that are not a stand-in database
        StandIn  // a stand-in database (its catalogue carries the marker)
    };

    explicit DatabaseFolder(QString path);

    static const std::vector<SchemaFile>& schemas();
    QString path() const { return m_path; }
    QString mainFile() const;
    QString fileOf(const SchemaFile& schema) const;
    //! main.db and every schema file.
    QStringList files() const;

    State state() const;
    //! Throws DatabaseError naming the folder, the file and the reason unless every file of the
    //! database is present, holds the tables of its schema, passes SQLite's quick check, and
    //! main.db carries the marker (IntegrityCheck::inspect judges each). A crashed transaction's
    //! journal is rolled back first, as any SQLite writer does on opening. A file that another
    //! program holds locked is waited for up to busyTimeout and then reported as locked, not as
    //! damaged.
    //! With Verification::InBackground the quick check of the schema files other than korva.db is
    //! left out, unless a crash left a journal in the folder, and the files left out are returned:
    //! the caller checks them before anything is written into them.
    std::vector<SchemaFile>
    checkUsable(std::chrono::milliseconds busyTimeout = ConnectionSettings::defaultBusyTimeout,
                Verification verification = Verification::BeforeOpening) const;
    //! Whether a crash (or another program's open transaction) left a journal in the folder.
    bool holdsJournals() const;
    //! Attaches every schema file to db under its schema name.
    void attachTo(sqlite3* db) const;
    //! Puts main and every attached schema of db in the rollback journal (DELETE): only with it do
    //! the files commit together, all or nothing. Throws DatabaseError naming the file that stays
    //! in another mode (a file in WAL mode that another connection holds open).
    static void useRollbackJournal(sqlite3* db);

private:
    bool hasMarker(std::chrono::milliseconds busyTimeout = ConnectionSettings::defaultBusyTimeout) const;

    QString m_path;
};

} // namespace korva::server
