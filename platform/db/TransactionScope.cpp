/*
 * Ties the connection's transaction to a C++ scope through one flag, m_finished, which the
 * destructor reads to decide whether a rollback is still due.
 */
#include "TransactionScope.h"

#include "Connection.h"

#include <QtGlobal>
#include <exception>

namespace korva::db {

TransactionScope::TransactionScope(Connection& connection)
    : m_connection(connection) {
    if (!m_connection.inTransaction())
        m_connection.startTransaction();
}

TransactionScope::~TransactionScope() {
    if (!m_finished)
        rollback();
}

void TransactionScope::commit() {
    if (m_connection.inTransaction())
        m_connection.commit();
    // Reached only once the connection's commit has returned: if that throws, the flag stays false
    // and the destructor rolls back.
    m_finished = true;
}

void TransactionScope::rollback() noexcept {
    m_finished = true;
    try {
        if (m_connection.inTransaction())
            m_connection.rollback();
    } catch (const std::exception& error) {
        qWarning("korva::db: rollback failed: %s", error.what());
    } catch (...) {
        qWarning("korva::db: rollback failed");
    }
}

} // namespace korva::db
