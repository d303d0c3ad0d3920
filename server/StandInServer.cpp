#include "StandInServer.h"

#include "BuiltinFunctions.h"
#include "DatabaseCreator.h"
#include "DatabaseFolder.h"
#include "PackageFunctions.h"
#include "SessionProcedures.h"
#include "SessionRegistry.h"
#include "SqliteStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "server/costing/CostingRoutines.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <atomic>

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
    ConnectionSettings::apply(db, options.busyTimeout);
    // Oracle's LIKE tells capitals from small letters.
    runPragma(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    runPragma(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    folder.attachTo(db);
    DatabaseFolder::useRollbackJournal(db);

    auto session = std::make_shared<SessionState>();
    session->user = options.user.trimmed().toUpper();
    session->folder = folder.path();
    session->busyTimeout = options.busyTimeout;
    registerBuiltinFunctions(db, session);
    registerPackageFunctions(db, session);
    SessionRegistry::instance().add(db, session);
    registerSessionProcedures(connection, session);
    registerCostingProcedures(connection, *session);
}

} // namespace

void createDatabase(const QString& dir, const CreateOptions& options) {
    DatabaseCreator(dir).create(options, [](const QString& built) { return openSession(built); });
}

std::unique_ptr<db::Connection> openSession(const QString& dir, const SessionOptions& options) {
    const DatabaseFolder folder(dir);
    folder.checkUsable(options.busyTimeout);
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

} // namespace korva::server
