#include "StandInServer.h"

#include "BackgroundVerification.h"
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
#include <sqlite3.h>

namespace korva::server {

namespace {

QString freshConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("korva-standin-%1").arg(++counter);
}

constexpr qint64 kResultsCacheKibibytes = 64 * 1024;

void runPragma(sqlite3* db, const QString& pragma) {
    SqliteStatement statement(db, pragma);
    statement.execute();
}

//! SQLite's authorizer, asked for every statement the session prepares: a write into a file whose
//! quick check runs in the background waits for the check, and is refused when it failed.
int gateWrites(void* state, int action, const char*, const char*, const char* database, const char*) {
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        break;
    default:
        return SQLITE_OK;
    }
    auto* const verification = static_cast<BackgroundVerification*>(state);
    if (!database || !verification->covers(QString::fromUtf8(database)))
        return SQLITE_OK;
    return verification->mayWrite() ? SQLITE_OK : SQLITE_DENY;
}

void prepareSession(db::Connection& connection, const DatabaseFolder& folder, const SessionOptions& options,
                    std::shared_ptr<BackgroundVerification> verification) {
    sqlite3* const db = handleOf(connection);
    ConnectionSettings::apply(db, options.busyTimeout);
    // Oracle's LIKE tells capitals from small letters.
    runPragma(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    runPragma(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    folder.attachTo(db);
    DatabaseFolder::useRollbackJournal(db);
    // The costing results of a large period (a run's few hundred thousand movements with their
    // indexes, the pages a view or a drill-down reads) fit in this cache; with SQLite's default of
    // about 2 MB a run spills its dirty pages before the commit and reads them back, and a view of
    // a large branch reads its pages from the file again every time. Pages take memory only as
    // they are read or written. A negative size counts kibibytes.
    runPragma(db, QStringLiteral("PRAGMA KORVA_CST.cache_size = -%1").arg(kResultsCacheKibibytes));
    // The parameter rows the host leaves for the module. The server keeps them per session, so that
    // a session reads and deletes only its own and a new one finds none; here they live in the
    // session's TEMP schema, which no other connection sees and which is never synchronised to disk.
    SqliteStatement(db, QStringLiteral("CREATE TEMP TABLE KORVA_SESSION (NAME VARCHAR2(100) NOT NULL, "
                                       "C_VALUE VARCHAR2(4000), N_VALUE NUMBER)"))
        .execute();

    auto session = std::make_shared<SessionState>();
    session->user = options.user.trimmed().toUpper();
    session->folder = folder.path();
    session->busyTimeout = options.busyTimeout;
    if (verification) {
        sqlite3_set_authorizer(db, gateWrites, verification.get());
        session->verification = std::move(verification);
    }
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
    const std::vector<SchemaFile> deferred = folder.checkUsable(options.busyTimeout, options.verification);
    std::shared_ptr<BackgroundVerification> verification;
    if (!deferred.empty()) {
        std::vector<BackgroundVerification::File> files;
        for (const SchemaFile& schema : deferred)
            files.push_back({folder.fileOf(schema), schema.schema,
                             QStringLiteral("%1 (schema %2)").arg(schema.fileName, schema.schema)});
        verification = std::make_shared<BackgroundVerification>(std::move(files), options.busyTimeout,
                                                                options.verificationWaitsForStart
                                                                    ? BackgroundVerification::Start::OnRequest
                                                                    : BackgroundVerification::Start::AtOnce);
    }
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
    prepareSession(*connection, folder, options, std::move(verification));
    return connection;
}

void startVerification(db::Connection& session) {
    if (session.dialect() != db::Dialect::SQLite)
        return;
    const std::shared_ptr<SessionState> state = SessionRegistry::instance().find(handleOf(session));
    if (state && state->verification)
        state->verification->start();
}

} // namespace korva::server
