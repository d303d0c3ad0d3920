#include "DatabaseCreator.h"

#include "DemoDataGenerator.h"
#include "RolePassword.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korva::server {

namespace {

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
    const QString password = qEnvironmentVariable(RolePassword::environmentVariable);
    if (password.isEmpty())
        insert.bindNull(1);
    else
        insert.bindText(1, RolePassword::hash(password));
    insert.execute();
}

} // namespace

DatabaseCreator::DatabaseCreator(const QString& dir)
    : m_folder(dir) {}

void DatabaseCreator::create(const CreateOptions& options, const SessionOpener& openSession) {
    claimFolder();
    try {
        createSchemaFiles();
        fillMainFile(options);
        runCosting(options, openSession);
    } catch (...) {
        removeWhatWasMade();
        throw;
    }
}

void DatabaseCreator::claimFolder() {
    const QString path = m_folder.path();
    switch (m_folder.state()) {
    case DatabaseFolder::State::Missing:
        if (QFileInfo::exists(path) || !QDir().mkpath(path))
            throw db::DatabaseError(
                QStringLiteral("Cannot create the folder %1 for a new database").arg(path));
        m_madeFolder = true;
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

void DatabaseCreator::createSchemaFiles() {
    for (const SchemaFile& schema : DatabaseFolder::schemas()) {
        const QString file = m_folder.fileOf(schema);
        m_madeFiles << file;
        SqliteDatabase db(file, SqliteDatabase::Mode::Create);
        db.execute(schemaScript(schema.fileName));
    }
}

void DatabaseCreator::fillMainFile(const CreateOptions& options) {
    m_madeFiles << m_folder.mainFile();
    SqliteDatabase db(m_folder.mainFile(), SqliteDatabase::Mode::Create);
    db.execute(schemaScript(DatabaseFolder::mainFileName()));
    m_folder.attachTo(db.handle());
    // A new database is deleted when creation fails, so it needs no syncing on the way; a large
    // cache keeps the bulk inserts of the large data set in memory until the commit.
    for (const QString& schema : QStringList{QStringLiteral("main")} + schemaNames()) {
        db.execute(QStringLiteral("PRAGMA \"%1\".synchronous = OFF").arg(schema));
        db.execute(QStringLiteral("PRAGMA \"%1\".cache_size = -262144").arg(schema));
    }
    // One transaction over every file: the marker is there only if everything else is.
    db.execute(QStringLiteral("BEGIN"));
    writeRole(db.handle());
    if (options.data != DataSet::Empty)
        DemoDataGenerator(db.handle(), options.seed).generate(options.data, options.largePostings);
    writeCatalogue(db.handle(), QStringLiteral("DADOS"), dataSetName(options.data));
    writeCatalogue(db.handle(), QStringLiteral("SEMENTE"), QString::number(options.seed));
    writeCatalogue(db.handle(), DatabaseFolder::markerKey(), DatabaseFolder::markerValue());
    db.execute(QStringLiteral("COMMIT"));
}

void DatabaseCreator::runCosting(const CreateOptions& options, const SessionOpener& openSession) const {
    const std::vector<DemoDataGenerator::CostingStep> steps = DemoDataGenerator::costingSteps(options.data);
    if (steps.empty())
        return;
    // The calculated and closed periods are the server's own costing run, not made-up rows.
    const auto connection = openSession();
    connection->startTransaction();
    for (const DemoDataGenerator::CostingStep& step : steps)
        connection->callProcedure(step.routine, {static_cast<double>(step.idApuracaoCusto)});
    connection->commit();
}

void DatabaseCreator::removeWhatWasMade() const {
    for (const QString& file : m_madeFiles) {
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
    }
    if (m_madeFolder)
        QDir().rmdir(m_folder.path());
}

} // namespace korva::server
