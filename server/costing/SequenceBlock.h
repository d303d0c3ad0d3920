#pragma once

#include <QString>
#include <QtGlobal>

struct sqlite3;

namespace korva::server::costing {

//! A block of values of one stand-in sequence (a row of main.SEQUENCIA), taken for one costing run.
//! The run reads the sequence once, numbers its rows itself and advances the sequence with a single
//! UPDATE in store(), instead of one round trip per row. The run's savepoint makes the read and the
//! advance one unit.
class SequenceBlock {
public:
    //! Reads the sequence "SCHEMA.NAME"; ORA-02289 when it does not exist.
    SequenceBlock(sqlite3* db, QString name);

    //! The value before the first one of this block, and the step between values: row n (from 1)
    //! of a bulk insert gets base() + n * increment().
    qint64 base() const { return m_last; }
    qint64 increment() const { return m_increment; }

    //! Hands out the next value.
    qint64 next();
    //! Marks count values as used by a bulk insert numbered from base().
    void advance(qint64 count);
    //! Writes the last value handed out back to the sequence, if any was.
    void store() const;

private:
    sqlite3* m_db;
    QString m_name;
    qint64 m_first = 0;
    qint64 m_last = 0;
    qint64 m_increment = 1;
};

} // namespace korva::server::costing
