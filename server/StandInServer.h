#pragma once

#include "ConnectionSettings.h"
#include "CreateOptions.h"
#include "DatabaseFolder.h"
#include "SessionRegistry.h"

#include <QString>
#include <chrono>
#include <memory>

namespace korva::db {
class Connection;
}

namespace korva::server {

struct SessionOptions {
    QString user = QStringLiteral("KORVA");
    QString connectionName; // empty: a fresh unique name
    //! How long the opening check and every statement of the session wait for another
    //! connection's lock before they give up.
    std::chrono::milliseconds busyTimeout = ConnectionSettings::defaultBusyTimeout;
    //! BeforeOpening: every file passes SQLite's quick check before the session opens.
    //! InBackground (korva-host, for a quick start): the large schema files are checked on a
    //! thread while the session reads; nothing is written into them until they have passed, and
    //! nothing at all once one has failed (the write is refused with the reason).
    DatabaseFolder::Verification verification = DatabaseFolder::Verification::BeforeOpening;
    //! With InBackground: the check waits for startVerification() (or for the first write, which
    //! needs its verdict) instead of starting with the session, so that it does not compete for a
    //! processor with the host's way to its first window.
    bool verificationWaitsForStart = false;
};

//! Creates a stand-in database in the folder dir (created when missing). A folder that already
//! holds anything, a stand-in database included, is never touched: DatabaseError says why. The
//! role KORVA_USER gets the password of the environment variable KORVA_ROLE_PASSWORD, stored as a
//! salted hash; without it the role has no password and cannot be enabled.
void createDatabase(const QString& dir, const CreateOptions& options);

//! Opens a session on the stand-in database in dir: a QSQLITE connection on main.db with the five
//! schemas attached, every file in the rollback journal, Oracle's functions, the session's package
//! state and the stored procedures (the costing package included). A transaction that a crash left
//! half-done is rolled back first. A folder that is not such a database, a damaged file, or a
//! file still locked by another program after the busy timeout gives DatabaseError saying which.
std::unique_ptr<db::Connection> openSession(const QString& dir, const SessionOptions& options = {});

//! Starts the background check of session's files when it waits for its start
//! (SessionOptions::verificationWaitsForStart); does nothing for any other session.
void startVerification(db::Connection& session);

} // namespace korva::server
