#include "StandInServer.h"

#include "BuiltinFunctions.h"
#include "DatabaseCreator.h"
#include "DatabaseFolder.h"
#include "PackageFunctions.h"
#include "SessionProcedures.h"
#include "SessionRegistry.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "costing/CostingRoutines.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <atomic>
#include <sqlite3.h>

namespace korva::server {

namespace {

QString freshConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("korva-standin-%1").arg(++counter);
}

void runPragma(sqlite3* db, const QString& pragma) {
    SqliteStatement statement(db, pragma);
    statement.execute();
}

void prepareSession(db::Connection& connection, const DatabaseFolder& folder, const SessionOptions& options) {
    sqlite3* const db = handleOf(connection);
    // Oracle's LIKE tells capitals from small letters.
    runPragma(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    runPragma(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    runPragma(db, QStringLiteral("PRAGMA busy_timeout = 10000"));
    folder.attachTo(db);

    auto session = std::make_shared<SessionState>();
    session->user = options.user.trimmed().toUpper();
    registerBuiltinFunctions(db, session);
    registerPackageFunctions(db, session);
    SessionRegistry::instance().add(db, session);
    registerSessionProcedures(connection, session);
    registerCostingProcedures(connection, *session);
}

} // namespace

void createDatabase(const QString& dir, const CreateOptions& options) {
    DatabaseCreator(dir).create(options);
}

std::unique_ptr<db::Connection> openSession(const QString& dir, const SessionOptions& options) {
    const DatabaseFolder folder(dir);
    folder.checkUsable();
    const QString name = options.connectionName.isEmpty() ? freshConnectionName() : options.connectionName;
    if (QSqlDatabase::contains(name))
        throw db::DatabaseError(QStringLiteral("A database connection named %1 is already open").arg(name));
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(folder.mainFile());
        if (!database.open()) {
            const QString message = database.lastError().text();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw db::DatabaseError(QStringLiteral("Cannot open %1: %2").arg(folder.mainFile(), message));
        }
    }
    // From here on the connection closes itself if preparing the session fails.
    auto connection = std::make_unique<db::Connection>(name, db::Dialect::SQLite, true);
    prepareSession(*connection, folder, options);
    return connection;
}

sqlite3* handleOf(db::Connection& connection) {
    const QSqlDatabase database = connection.database();
    const QVariant handle = database.isValid() ? database.driver()->handle() : QVariant();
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
