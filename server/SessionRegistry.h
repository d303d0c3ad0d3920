#pragma once

#include "SessionState.h"

#include <QMutex>
#include <map>
#include <memory>

struct sqlite3;

namespace korva::db {
class Connection;
}

namespace korva::server {

//! Finds the package state of an open stand-in session from its SQLite handle. The state itself
//! is owned by the session's functions and procedures; the registry only looks.
class SessionRegistry {
public:
    static SessionRegistry& instance();

    void add(sqlite3* db, const std::shared_ptr<SessionState>& session);
    std::shared_ptr<SessionState> find(sqlite3* db);

private:
    QMutex m_mutex;
    std::map<sqlite3*, std::weak_ptr<SessionState>> m_sessions;
};

//! The package state of a session that openSession opened; DatabaseError for other connections.
SessionState& sessionOf(db::Connection& connection);
//! The raw SQLite handle under a stand-in connection, for the server's own routines.
sqlite3* handleOf(db::Connection& connection);

} // namespace korva::server
