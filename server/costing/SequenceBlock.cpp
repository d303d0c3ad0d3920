/*
 * Hands out ids from a row of main.SEQUENCIA without a write per id. The constructor reads the
 * last value and the increment, next() and advance() count on in memory, and store() writes the
 * final value back.
 */
#include "SequenceBlock.h"

#include "platform/db/DatabaseError.h"
#include "server/SqliteStatement.h"

namespace korva::server::costing {

SequenceBlock::SequenceBlock(sqlite3* db, QString name)
    : m_db(db)
    , m_name(std::move(name)) {
    SqliteStatement select(m_db, "SELECT ULTIMO_VALOR, INCREMENTO FROM main.SEQUENCIA WHERE NOME = :NOME");
    select.bind(":NOME", m_name);
    if (!select.step())
        throw db::DatabaseError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(m_name));
    m_first = m_last = select.toInt(0);
    m_increment = select.toInt(1);
}

qint64 SequenceBlock::next() {
    // The increment is added first, so a stored 100 with increment 1 gives 101.
    m_last += m_increment;
    return m_last;
}

void SequenceBlock::advance(qint64 count) {
    m_last += count * m_increment;
}

void SequenceBlock::store() const {
    if (m_last == m_first)
        return;
    SqliteStatement update(m_db, "UPDATE main.SEQUENCIA SET ULTIMO_VALOR = :VALOR WHERE NOME = :NOME");
    update.bind(":VALOR", m_last).bind(":NOME", m_name).execute();
}

} // namespace korva::server::costing
