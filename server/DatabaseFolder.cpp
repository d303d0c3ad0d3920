#include "DatabaseFolder.h"

#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFileInfo>

namespace korva::server {

DatabaseFolder::DatabaseFolder(QString path)
    : m_path(QDir::cleanPath(std::move(path))) {}

const std::vector<SchemaFile>& DatabaseFolder::schemas() {
    static const std::vector<SchemaFile> list{
        {QStringLiteral("KORVA"), QStringLiteral("korva.db")},
        {QStringLiteral("KORVA_FIS"), QStringLiteral("korva_fis.db")},
        {QStringLiteral("KORVA_CST"), QStringLiteral("korva_cst.db")},
        {QStringLiteral("KORVA_GER"), QStringLiteral("korva_ger.db")},
        {QStringLiteral("KORVA_PCP"), QStringLiteral("korva_pcp.db")},
    };
    return list;
}

QString DatabaseFolder::mainFile() const {
    return QDir(m_path).filePath(mainFileName());
}

QString DatabaseFolder::fileOf(const SchemaFile& schema) const {
    return QDir(m_path).filePath(schema.fileName);
}

bool DatabaseFolder::hasMarker() const {
    if (!QFileInfo(mainFile()).isFile())
        return false;
    try {
        const SqliteDatabase db(mainFile(), SqliteDatabase::Mode::ReadOnly);
        SqliteStatement select(db.handle(), QStringLiteral("SELECT VALOR FROM CATALOGO WHERE CHAVE = ?"));
        select.bindText(1, markerKey());
        return select.step() && select.text(0) == markerValue();
    } catch (const db::DatabaseError&) {
        return false;
    }
}

DatabaseFolder::State DatabaseFolder::state() const {
    const QDir dir(m_path);
    if (!dir.exists())
        return State::Missing;
    if (dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return State::Empty;
    return hasMarker() ? State::StandIn : State::Foreign;
}

void DatabaseFolder::checkUsable() const {
    const auto refuse = [this](const QString& reason) {
        throw db::DatabaseError(
            QStringLiteral("%1 is not a usable Korva stand-in database: %2").arg(m_path, reason));
    };
    if (!QFileInfo(m_path).isDir())
        refuse(QStringLiteral("the folder does not exist"));
    if (!QFileInfo(mainFile()).isFile())
        refuse(QStringLiteral("%1 is missing").arg(mainFileName()));
    if (!hasMarker())
        refuse(QStringLiteral("%1 is damaged or belongs to something else").arg(mainFileName()));
    for (const SchemaFile& schema : schemas()) {
        const QString file = fileOf(schema);
        if (!QFileInfo(file).isFile())
            refuse(QStringLiteral("%1 (schema %2) is missing").arg(schema.fileName, schema.schema));
        QString problem;
        try {
            const SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
            SqliteStatement count(db.handle(), QStringLiteral("SELECT COUNT(*) FROM sqlite_schema"));
            if (!count.step() || count.toInt(0) == 0)
                problem = QStringLiteral("holds no tables");
        } catch (const db::DatabaseError& error) {
            problem = QStringLiteral("is damaged: %1").arg(error.message());
        }
        if (!problem.isEmpty())
            refuse(QStringLiteral("%1 (schema %2) %3").arg(schema.fileName, schema.schema, problem));
    }
}

void DatabaseFolder::attachTo(sqlite3* db) const {
    for (const SchemaFile& schema : schemas()) {
        // The schema names are our own constants; the file name is bound.
        SqliteStatement attach(db, QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(schema.schema));
        attach.bindText(1, fileOf(schema));
        attach.execute();
    }
}

} // namespace korva::server
