#pragma once

#include <QStringList>

namespace korva::server {

//! The tables a file of a stand-in folder must hold, read from the schema script that creates it.
//! Opening and korva-db check compare a file's tables with these, so that a file put in the place
//! of another (korva_ger.db and korva_pcp.db swapped, a foreign SQLite file) is refused by name
//! instead of failing later with "no such table".
class SchemaTables {
public:
    //! The upper-case table names of the file named fileName ("korva_ger.db", "main.db"); empty
    //! for a file that is not one of the folder's.
    static QStringList expectedIn(const QString& fileName);
    //! Those of expected that tables (any letter case) lacks.
    static QStringList missingFrom(const QStringList& expected, const QStringList& tables);
};

} // namespace korva::server
