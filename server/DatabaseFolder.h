#pragma once

#include <QString>
#include <vector>

struct sqlite3;

namespace korva::server {

//! One attached schema of the stand-in: its Oracle name and the file that holds it.
struct SchemaFile {
    QString schema;   // "KORVA_CST"
    QString fileName; // "korva_cst.db"
};

//! The layout of a stand-in database: a folder holding main.db (DUAL and the catalogue) and one
//! SQLite file per schema. It tells what a folder holds and checks it before anything opens it;
//! checking never writes.
class DatabaseFolder {
public:
    enum class State {
        Missing, // no such folder
        Empty,   // a folder with nothing in it
        Foreign, // a folder with files that are not a stand-in database
        StandIn  // a stand-in database (its catalogue carries the marker)
    };

    explicit DatabaseFolder(QString path);

    static const std::vector<SchemaFile>& schemas();
    static QString mainFileName() { return QStringLiteral("main.db"); }
    //! The catalogue row that marks main.db as the stand-in's.
    static QString markerKey() { return QStringLiteral("FORMATO"); }
    static QString markerValue() { return QStringLiteral("KORVA STAND-IN 1"); }

    QString path() const { return m_path; }
    QString mainFile() const;
    QString fileOf(const SchemaFile& schema) const;

    State state() const;
    //! Throws DatabaseError naming the folder and the reason unless every file of the database is
    //! present and readable as SQLite with its tables.
    void checkUsable() const;
    //! Attaches every schema file to db under its schema name.
    void attachTo(sqlite3* db) const;

private:
    bool hasMarker() const;

    QString m_path;
};

} // namespace korva::server
