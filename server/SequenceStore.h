#pragma once

#include <QString>

struct sqlite3;

namespace korva::server {

//! The stand-in's sequences, kept in main.SEQUENCIA by their "SCHEMA.NAME".
class SequenceStore {
public:
    explicit SequenceStore(sqlite3* db)
        : m_db(db) {}

    //! The next value of the sequence; throws DatabaseError "ORA-02289: sequence does not exist".
    qint64 next(const QString& name) const;
    //! Makes the sequence hand out values above lastValue, creating it when missing.
    void restart(const QString& name, qint64 lastValue) const;

private:
    sqlite3* m_db;
};

} // namespace korva::server
