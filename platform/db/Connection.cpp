/*
 * Reaches a QtSql connection by name and adds to it a single-level transaction and stored
 * procedures implemented as C++ callbacks. The QSqlDatabase handle is looked up for each operation
 * instead of being kept as a member. The flag m_inTransaction decides whether starting, committing
 * or rolling back is allowed. Procedures run on the same connection inside a savepoint, so they
 * can take part in an open transaction.
 */
#include "Connection.h"

#include "DatabaseError.h"
#include "PreparedStatementCache.h"

#include <QSqlError>
#include <QSqlQuery>

namespace korva::db {

namespace {
DatabaseError errorOf(const QSqlError& error, const QString& what) {
    // The server's own text is preferred, then QtSql's combined text, then the caller's
    // description, which is also kept as the error's sql().
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return DatabaseError(text.isEmpty() ? what : text, what);
}
} // namespace

Connection::Connection(const QString& qtConnectionName, Dialect dialect, bool ownsConnection)
    : m_connectionName(qtConnectionName)
    , m_dialect(dialect)
    , m_ownsConnection(ownsConnection)
    , m_preparedStatements(std::make_shared<PreparedStatementCache>()) {}

Connection::~Connection() {
    // The kept statements go first: a statement must not outlive its QtSql connection.
    m_preparedStatements->clear();
    // A borrowed connection is left as it stands, including a transaction still open on it.
    if (!m_ownsConnection)
        return;
    {
        // The inner scope destroys this handle before removeDatabase, which requires that no
        // handle to the connection remains. Passing false keeps the lookup from opening a closed
        // connection.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (m_inTransaction)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(m_connectionName, false);
}

bool Connection::isOpen() const {
    return database().isOpen();
}

void Connection::startTransaction() {
    if (m_inTransaction)
        throw DatabaseError(QStringLiteral("A transaction is already in progress"));
    QSqlDatabase db = database();
    if (m_dialect == Dialect::SQLite) {
        // The session's transaction is a writing one: it takes the write lock at its start, waiting
        // for another writer within the busy timeout, so that what it reads before it writes (a
        // check, then the write it guards) cannot change under it.
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw errorOf(begin.lastError(), QStringLiteral("BEGIN IMMEDIATE"));
    } else if (!db.transaction()) {
        throw errorOf(db.lastError(), QStringLiteral("START TRANSACTION"));
    }
    // Set only once the server has accepted the start, so a failed attempt can be repeated.
    m_inTransaction = true;
}

void Connection::commit() {
    if (!m_inTransaction)
        throw DatabaseError(QStringLiteral("No transaction is in progress"));
    QSqlDatabase db = database();
    // A failed commit throws with the flag still set, so the caller can still call rollback().
    if (!db.commit())
        throw errorOf(db.lastError(), QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void Connection::rollback() {
    if (!m_inTransaction)
        throw DatabaseError(QStringLiteral("No transaction is in progress"));
    QSqlDatabase db = database();
    // Cleared before the attempt, unlike in commit: even if the rollback fails, the object no
    // longer counts itself as in a transaction.
    m_inTransaction = false;
    if (!db.rollback())
        throw errorOf(db.lastError(), QStringLiteral("ROLLBACK"));
}

void Connection::registerProcedure(const QString& name, Procedure procedure) {
    const QString key = name.trimmed().toUpper();
    // Registering a name again replaces its procedure, so each key occurs once; " pkg.run " and
    // "PKG.RUN" share one key.
    for (auto& entry : m_procedures) {
        if (entry.first == key) {
            entry.second = std::move(procedure);
            return;
        }
    }
    m_procedures.emplace_back(key, std::move(procedure));
}

bool Connection::hasProcedure(const QString& name) const {
    const QString key = name.trimmed().toUpper();
    return std::any_of(m_procedures.begin(), m_procedures.end(),
                       [&](const auto& e) { return e.first == key; });
}

void Connection::callProcedure(const QString& name, const QVariantList& arguments) {
    const QString key = name.trimmed().toUpper();
    const auto it =
        std::find_if(m_procedures.begin(), m_procedures.end(), [&](const auto& e) { return e.first == key; });
    if (it == m_procedures.end())
        throw DatabaseError(QStringLiteral("ORA-06550: identifier '%1' must be declared").arg(key));
    // Like an Oracle call, the procedure either does all of its work or none of it.
    QSqlQuery sp(database());
    // In SQLite a savepoint outside a transaction opens one, and its release commits it.
    // Savepoints of the same name nest, with the innermost matched first, so one procedure may
    // call another.
    if (!sp.exec(QStringLiteral("SAVEPOINT korva_procedure")))
        throw errorOf(sp.lastError(), QStringLiteral("SAVEPOINT"));
    try {
        it->second(*this, arguments);
    } catch (...) {
        // Rolling back to a savepoint leaves it on the stack, hence the release after it. The
        // results of both are ignored so that the procedure's own exception reaches the caller.
        sp.exec(QStringLiteral("ROLLBACK TO korva_procedure"));
        sp.exec(QStringLiteral("RELEASE korva_procedure"));
        throw;
    }
    if (!sp.exec(QStringLiteral("RELEASE korva_procedure")))
        throw errorOf(sp.lastError(), QStringLiteral("RELEASE"));
}

} // namespace korva::db
