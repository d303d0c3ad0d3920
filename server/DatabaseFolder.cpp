#include "DatabaseFolder.h"

#include "IntegrityCheck.h"
#include "SqliteDatabase.h"
#include "SqliteError.h"
#include "SqliteStatement.h"
#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace korva::server {

namespace {

QString journalOf(const QString& file) {
    return file + QStringLiteral("-journal");
}

bool hasJournal(const QString& file) {
    return QFileInfo(journalOf(file)).size() > 0;
}

// SQLite's quick check reads the whole file: about 20 ms for a file of the demo (1 MB) and 6 s
// for the 160 MB ledger of the large data set on the build machine. Files up to this size are
// checked at every opening; larger ones only after a crash and by korva-db check.
constexpr qint64 quickCheckedAlways = 8 * 1024 * 1024;

//! Why a file of the folder cannot be used, or nothing. Opening it read-write lets SQLite roll
//! back a transaction that a crash left half-done (its "hot" journal); a file so recovered gets
//! the quick check, since a crash is when damage is likeliest, and so does every small file.
QString problemOf(const QString& file, std::chrono::milliseconds busyTimeout) {
    if (!QFileInfo(file).isFile())
        return QStringLiteral("is missing");
    const bool hadJournal = hasJournal(file);
    try {
        const SqliteDatabase db(file, SqliteDatabase::Mode::ReadWrite, busyTimeout);
        // The first read takes the shared lock, and with it rolls back a hot journal.
        SqliteStatement count(db.handle(), QStringLiteral("SELECT COUNT(*) FROM sqlite_schema"));
        if (!count.step() || count.toInt(0) == 0)
            return QStringLiteral("holds no tables");
        // A journal that is still there belongs to another connection's open transaction.
        const bool recovered = hadJournal && !QFileInfo::exists(journalOf(file));
        if (recovered || QFileInfo(file).size() <= quickCheckedAlways) {
            const QStringList findings =
                IntegrityCheck::problemsOf(db.handle(), QStringLiteral("main"), IntegrityCheck::Depth::Quick);
            if (!findings.isEmpty())
                return QStringLiteral("is damaged: %1").arg(findings.join(QStringLiteral("; ")));
        }
        return {};
    } catch (const SqliteError& error) {
        if (error.isLock())
            return QStringLiteral("is locked by another program (waited %1 ms): %2")
                .arg(busyTimeout.count())
                .arg(error.message());
        if (error.isDamage())
            return QStringLiteral("is damaged: %1").arg(error.message());
        return QStringLiteral("cannot be read: %1").arg(error.message());
    }
}

} // namespace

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

QStringList DatabaseFolder::files() const {
    QStringList list{mainFile()};
    for (const SchemaFile& schema : schemas())
        list << fileOf(schema);
    return list;
}

bool DatabaseFolder::hasMarker(std::chrono::milliseconds busyTimeout) const {
    if (!QFileInfo(mainFile()).isFile())
        return false;
    try {
        const SqliteDatabase db(mainFile(), SqliteDatabase::Mode::ReadOnly, busyTimeout);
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

void DatabaseFolder::checkUsable(std::chrono::milliseconds busyTimeout) const {
    const auto refuse = [this](const QString& reason) {
        throw db::DatabaseError(
            QStringLiteral("%1 is not a usable Korva stand-in database: %2").arg(m_path, reason));
    };
    if (!QFileInfo(m_path).isDir())
        refuse(QStringLiteral("the folder does not exist"));
    if (const QString problem = problemOf(mainFile(), busyTimeout); !problem.isEmpty())
        refuse(QStringLiteral("%1 %2").arg(mainFileName(), problem));
    if (!hasMarker(busyTimeout))
        refuse(QStringLiteral("%1 belongs to something else").arg(mainFileName()));
    for (const SchemaFile& schema : schemas()) {
        if (const QString problem = problemOf(fileOf(schema), busyTimeout); !problem.isEmpty())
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

void DatabaseFolder::useRollbackJournal(sqlite3* db) {
    QStringList names{QStringLiteral("main")};
    for (const SchemaFile& schema : schemas())
        names << schema.schema;
    for (const QString& name : names) {
        // Leaving WAL needs the file to itself; SQLite then keeps the mode it had, or reports the
        // file locked.
        QString mode;
        try {
            SqliteStatement pragma(db, QStringLiteral("PRAGMA \"%1\".journal_mode = DELETE").arg(name));
            mode = pragma.step() ? pragma.text(0).toLower() : QString();
        } catch (const SqliteError& error) {
            mode = error.message();
        }
        if (mode != QStringLiteral("delete"))
            throw db::DatabaseError(
                QStringLiteral("Schema %1 cannot be put in the rollback journal that commits "
                               "the files together (%2); close the other programs that "
                               "use it")
                    .arg(name, mode));
    }
}

} // namespace korva::server
