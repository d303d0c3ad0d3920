#include "SessionRegistry.h"

namespace korva::server {

SessionRegistry& SessionRegistry::instance() {
    static SessionRegistry registry;
    return registry;
}

void SessionRegistry::add(sqlite3* db, const std::shared_ptr<SessionState>& session) {
    const QMutexLocker lock(&m_mutex);
    std::erase_if(m_sessions, [](const auto& entry) { return entry.second.expired(); });
    m_sessions[db] = session;
}

std::shared_ptr<SessionState> SessionRegistry::find(sqlite3* db) {
    const QMutexLocker lock(&m_mutex);
    const auto it = m_sessions.find(db);
    return it == m_sessions.end() ? nullptr : it->second.lock();
}

} // namespace korva::server
