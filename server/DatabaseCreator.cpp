/*
 * Builds a new database in a temporary folder beside the target and renames it into place once it
 * is complete. The steps depend on their order: the schema files must exist before the main file
 * attaches them, the data must be committed before the costing run opens its session, and the
 * rename comes last. A failure at any step throws, and the temporary folder is then removed, so
 * the target does not receive a partial database.
 */
#include "DatabaseCreator.h"

#include "DemoDataGenerator.h"
#include "FolderMarker.h"
#include "RolePassword.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>

namespace korva::server {

namespace {

// The script is a resource compiled into the program, found by the database file's base name:
// korva_fis.db leads to :/korva/schema/korva_fis.sql.
QString schemaScript(const QString& fileName) {
    QFile file(QStringLiteral(":/korva/schema/%1")
                   .arg(QFileInfo(fileName).completeBaseName() + QStringLiteral(".sql")));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DatabaseError(
            QStringLiteral("The schema script %1 is missing from the server").arg(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

QString dataSetName(DataSet data) {
    switch (data) {
    case DataSet::Empty:
        return QStringLiteral("empty");
    case DataSet::Demo:
        return QStringLiteral("demo");
    case DataSet::Large:
        return QStringLiteral("large");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QStringList schemaNames() {
    QStringList names;
    for (const SchemaFile& schema : DatabaseFolder::schemas())
        names << schema.schema;
    return names;
}

void writeCatalogue(sqlite3* db, const QString& key, const QString& value) {
    SqliteStatement insert(db, QStringLiteral("INSERT INTO main.CATALOGO (CHAVE, VALOR) VALUES (?, ?)"));
    insert.bindText(1, key);
    insert.bindText(2, value);
    insert.execute();
}

void writeRole(sqlite3* db) {
    SqliteStatement insert(
        db, QStringLiteral("INSERT INTO main.PAPEL (NOME, SENHA_HASH) VALUES ('KORVA_USER', ?)"));
    // An unset variable and an empty one look the same here, and both store NULL. Otherwise only
    // the hash reaches the file.
    const QString password = qEnvironmentVariable(RolePassword::environmentVariable);
    if (password.isEmpty())
        insert.bindNull(1);
    else
        insert.bindText(1, RolePassword::hash(password));
    insert.execute();
}

} // namespace

DatabaseCreator::DatabaseCreator(const QString& dir)
    : m_target(dir) {}

void DatabaseCreator::create(const CreateOptions& options, const SessionOpener& openSession) {
    // Comes before anything is written, so a refused target leaves no trace on the disk.
    claimFolder();
    const QFileInfo target(m_target.path());
    // Creates the parent of the target, not the target itself. The temporary folder goes into the
    // same parent, which keeps the final rename within one directory.
    if (!QDir().mkpath(target.absolutePath()))
        throw db::DatabaseError(
            QStringLiteral("Cannot create the folder %1 for a new database").arg(target.absolutePath()));
    // Removed with everything in it unless the database is complete and renamed into place.
    QTemporaryDir building(
        QDir(target.absolutePath()).filePath(QStringLiteral(".%1.creating-XXXXXX").arg(target.fileName())));
    if (!building.isValid())
        throw db::DatabaseError(
            QStringLiteral("Cannot create a folder beside %1 to build the database in: %2")
                .arg(m_target.path(), building.errorString()));
    const DatabaseFolder folder(building.path());
    createSchemaFiles(folder);
    fillMainFile(folder, options);
    runCosting(folder, options, openSession);
    // The steps above keep their database objects local, so these are gone before the folder
    // changes its name.
    moveIntoPlace(building.path());
    // Only after a successful rename: until here an exception relies on the automatic removal to
    // clear the unfinished folder.
    building.setAutoRemove(false);
}

void DatabaseCreator::claimFolder() const {
    const QString path = m_target.path();
    switch (m_target.state()) {
    case DatabaseFolder::State::Missing:
        // Missing means there is no such folder, yet a plain file may still occupy the name.
        if (QFileInfo::exists(path))
            throw db::DatabaseError(
                QStringLiteral("Cannot create the folder %1 for a new database: a file has that name")
                    .arg(path));
        return;
    case DatabaseFolder::State::Empty:
        return;
    case DatabaseFolder::State::StandIn:
        throw db::DatabaseError(
            QStringLiteral("%1 already holds a Korva stand-in database; it was left untouched").arg(path));
    case DatabaseFolder::State::Foreign:
        throw db::DatabaseError(
            QStringLiteral("%1 is not empty and holds no Korva stand-in database; nothing was written")
                .arg(path));
    }
}

void DatabaseCreator::createSchemaFiles(const DatabaseFolder& folder) {
    for (const SchemaFile& schema : DatabaseFolder::schemas()) {
        // The connection lasts for one pass of the loop, so each file is closed before the next is
        // created.
        SqliteDatabase db(folder.fileOf(schema), SqliteDatabase::Mode::Create);
        db.execute(schemaScript(schema.fileName));
    }
}

void DatabaseCreator::fillMainFile(const DatabaseFolder& folder, const CreateOptions& options) {
    SqliteDatabase db(folder.mainFile(), SqliteDatabase::Mode::Create);
    db.execute(schemaScript(FolderMarker::mainFileName()));
    folder.attachTo(db.handle());
    // A database that is not complete is never renamed into place, so it needs no syncing on the
    // way; a large cache keeps the bulk inserts of the large data set in memory until the commit.
    for (const QString& schema : QStringList{QStringLiteral("main")} + schemaNames()) {
        db.execute(QStringLiteral("PRAGMA \"%1\".synchronous = OFF").arg(schema));
        // A negative cache size counts KiB, so this allows up to 256 MiB for each schema.
        db.execute(QStringLiteral("PRAGMA \"%1\".cache_size = -262144").arg(schema));
    }
    // One transaction over every file: the marker is there only if everything else is.
    db.execute(QStringLiteral("BEGIN"));
    writeRole(db.handle());
    if (options.data != DataSet::Empty)
        DemoDataGenerator(db.handle(), options.seed).generate(options.data, options.largePostings);
    writeCatalogue(db.handle(), QStringLiteral("DADOS"), dataSetName(options.data));
    writeCatalogue(db.handle(), QStringLiteral("SEMENTE"), QString::number(options.seed));
    writeCatalogue(db.handle(), FolderMarker::key(), FolderMarker::value());
    db.execute(QStringLiteral("COMMIT"));
}

void DatabaseCreator::runCosting(const DatabaseFolder& folder, const CreateOptions& options,
                                 const SessionOpener& openSession) {
    // Without steps no session is opened at all.
    const std::vector<DemoDataGenerator::CostingStep> steps = DemoDataGenerator::costingSteps(options.data);
    if (steps.empty())
        return;
    // The calculated and closed periods are the server's own costing run, not made-up rows.
    const auto connection = openSession(folder.path());
    // All steps share one transaction and run in the order given. If a procedure throws, the
    // commit is not reached and the exception ends create() before the rename.
    connection->startTransaction();
    for (const DemoDataGenerator::CostingStep& step : steps)
        connection->callProcedure(step.routine, {static_cast<double>(step.idApuracaoCusto)});
    connection->commit();
}

void DatabaseCreator::moveIntoPlace(const QString& built) const {
    // rename(2) replaces an empty folder of the target's name in one step, and never a full one.
    std::error_code error;
    // The target may have been filled since claimFolder() looked at it; the rename then fails by
    // itself. The overload with an error code does not throw for this, so the failure can be
    // reported as a DatabaseError that names the target.
    std::filesystem::rename(std::filesystem::path(built.toStdString()),
                            std::filesystem::path(m_target.path().toStdString()), error);
    if (error)
        throw db::DatabaseError(QStringLiteral("Cannot put the new database in place at %1: %2")
                                    .arg(m_target.path(), QString::fromStdString(error.message())));
}

} // namespace korva::server
