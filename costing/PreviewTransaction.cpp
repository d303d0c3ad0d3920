#include "PreviewTransaction.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementRunner.h"
#include "statements/ApuracaoStatements.h"

#include <QtGlobal>
#include <exception>

namespace korva::costing {

namespace {

void execute(db::Connection& connection, const db::Statement& statement) {
    db::StatementRunner::execute(connection, statement.text(connection.dialect()),
                                 [](const QString&) { return std::optional<QVariant>(); });
}

//! Marks the savepoint when a transaction is in progress, else begins one; true for the savepoint.
bool begin(db::Connection& connection) {
    if (connection.inTransaction()) {
        execute(connection, PreviewSavepoint);
        return true;
    }
    connection.startTransaction();
    return false;
}

} // namespace

PreviewTransaction::PreviewTransaction(db::Connection& connection)
    : m_connection(connection)
    , m_savepoint(begin(connection)) {}

PreviewTransaction::~PreviewTransaction() {
    if (m_finished)
        return;
    try {
        rollback();
    } catch (const std::exception& error) {
        qWarning("korva::costing: the preview's rollback failed: %s", error.what());
    } catch (...) {
        qWarning("korva::costing: the preview's rollback failed");
    }
}

void PreviewTransaction::rollback() {
    m_finished = true;
    if (m_savepoint) {
        execute(m_connection, PreviewRollbackToSavepoint);
        return;
    }
    // On the stand-in the ROLLBACK ends the connection's transaction itself. On Oracle the block
    // undoes the work on the server, and the connection's own rollback then ends the driver's
    // transaction mode (a second rollback with nothing to undo). It runs whatever the block met, so
    // that the session never stays inside the preview's transaction.
    try {
        execute(m_connection, PreviewRollback);
    } catch (...) {
        if (m_connection.inTransaction()) {
            try {
                m_connection.rollback();
            } catch (const std::exception& error) {
                qWarning("korva::costing: the session's rollback failed: %s", error.what());
            }
        }
        throw;
    }
    if (m_connection.inTransaction())
        m_connection.rollback();
}

} // namespace korva::costing
