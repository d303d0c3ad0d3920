#pragma once

#include "SessionState.h"

#include <QString>
#include <memory>

struct sqlite3;

namespace korva::db {
class Connection;
}

namespace korva::server {

//! What a new stand-in database holds besides its schema: nothing, the demo set that fills every
//! window, or a large set for benchmarks (same shape, largePostings ledger postings).
enum class DataSet { Empty, Demo, Large };

struct CreateOptions {
    DataSet data = DataSet::Empty;
    quint32 seed = 1; // the same seed gives the same data on every machine
    qint64 largePostings = 1000000;
};

struct SessionOptions {
    QString user = QStringLiteral("KORVA");
    QString connectionName; // empty: a fresh unique name
};

//! Creates a stand-in database in the folder dir (created when missing). A folder that already
//! holds anything, a stand-in database included, is never touched: DatabaseError says why. The
//! role KORVA_USER gets the password of the environment variable KORVA_ROLE_PASSWORD, stored as a
//! salted hash; without it the role has no password and cannot be enabled.
void createDatabase(const QString& dir, const CreateOptions& options);

//! Opens a session on the stand-in database in dir: a QSQLITE connection on main.db with the five
//! schemas attached, Oracle's functions, the session's package state and the stored procedures
//! (the costing package included). A folder that is not such a database, or a damaged file, gives
//! DatabaseError and nothing is written.
std::unique_ptr<db::Connection> openSession(const QString& dir, const SessionOptions& options = {});

//! The package state of a session that openSession opened; DatabaseError for other connections.
SessionState& sessionOf(db::Connection& connection);
//! The raw SQLite handle under a stand-in connection, for the server's own routines.
sqlite3* handleOf(db::Connection& connection);

} // namespace korva::server
