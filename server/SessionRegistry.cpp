/*
 * Maps an open SQLite handle to its session's state through one mutex-guarded table of weak
 * pointers. sessionOf unwraps the handle from the Qt driver and looks it up here. An entry keeps
 * no state alive, so a lookup gives null once the last owner elsewhere has let go.
 */
#include "SessionRegistry.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

#include <QSqlDatabase>
#include <QSqlDriver>

namespace korva::server {

SessionRegistry& SessionRegistry::instance() {
    static SessionRegistry registry;
    return registry;
}

void SessionRegistry::add(sqlite3* db, const std::shared_ptr<SessionState>& session) {
    const QMutexLocker lock(&m_mutex);
    // Expired entries are cleared only here, on the next add. A new connection can get the address
    // of a closed one, so the assignment below must replace an old entry.
    std::erase_if(m_sessions, [](const auto& entry) { return entry.second.expired(); });
    m_sessions[db] = session;
}

std::shared_ptr<SessionState> SessionRegistry::find(sqlite3* db) {
    const QMutexLocker lock(&m_mutex);
    const auto it = m_sessions.find(db);
    return it == m_sessions.end() ? nullptr : it->second.lock();
}

sqlite3* handleOf(db::Connection& connection) {
    const QSqlDatabase database = connection.database();
    const QVariant handle = database.isValid() ? database.driver()->handle() : QVariant();
    // The type name must match before the cast below reads the variant's raw storage as a
    // sqlite3*.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw db::DatabaseError(
            QStringLiteral("Connection %1 is not a stand-in session").arg(connection.connectionName()));
    sqlite3* const db = *static_cast<sqlite3* const*>(handle.constData());
    if (db == nullptr)
        throw db::DatabaseError(QStringLiteral("Connection %1 is closed").arg(connection.connectionName()));
    return db;
}

SessionState& sessionOf(db::Connection& connection) {
    const std::shared_ptr<SessionState> session = SessionRegistry::instance().find(handleOf(connection));
    if (!session)
        throw db::DatabaseError(QStringLiteral("Connection %1 was not opened by the stand-in server")
                                    .arg(connection.connectionName()));
    return *session;
}

} // namespace korva::server
