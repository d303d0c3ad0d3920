/*
 * Hands out sequence numbers from a table row holding the last value and the step. Both methods
 * trim and upper-case the name, so they reach the same row.
 */
#include "SequenceStore.h"

#include "SqliteStatement.h"
#include "platform/db/DatabaseError.h"

namespace korva::server {

qint64 SequenceStore::next(const QString& name) const {
    // Raises and reads the value in one statement: from 41 with step 1 it returns 42. No row comes
    // back for an unknown name.
    SqliteStatement update(
        m_db, QStringLiteral("UPDATE main.SEQUENCIA SET ULTIMO_VALOR = ULTIMO_VALOR + INCREMENTO "
                             "WHERE NOME = ? RETURNING ULTIMO_VALOR"));
    update.bindText(1, name.trimmed().toUpper());
    if (!update.step())
        throw db::DatabaseError(QStringLiteral("ORA-02289: sequence does not exist"));
    const qint64 value = update.toInt(0);
    update.execute(); // finishes the statement so that the change is made
    return value;
}

void SequenceStore::restart(const QString& name, qint64 lastValue) const {
    // An existing sequence keeps its INCREMENTO; a new one gets 1.
    SqliteStatement upsert(m_db, QStringLiteral("INSERT INTO main.SEQUENCIA (NOME, ULTIMO_VALOR, INCREMENTO) "
                                                "VALUES (?, ?, 1) ON CONFLICT (NOME) DO UPDATE SET "
                                                "ULTIMO_VALOR = excluded.ULTIMO_VALOR"));
    upsert.bindText(1, name.trimmed().toUpper());
    upsert.bindInt(2, lastValue);
    upsert.execute();
}

} // namespace korva::server
