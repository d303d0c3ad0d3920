#include "PageCacheScope.h"

#include "server/SqliteStatement.h"

namespace korva::server::costing {

namespace {

// The schema name is one of the stand-in's own, never user text; it is quoted all the same.
QString cacheSizePragma(const QString& schema) {
    QString quoted = schema;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("PRAGMA \"%1\".cache_size").arg(quoted);
}

} // namespace

PageCacheScope::PageCacheScope(sqlite3* db, QString schema, qint64 kibibytes)
    : m_db(db)
    , m_schema(std::move(schema)) {
    SqliteStatement current(m_db, cacheSizePragma(m_schema));
    if (current.step())
        m_previous = current.toInt(0);
    // A negative cache size counts kibibytes rather than pages.
    SqliteStatement(m_db, cacheSizePragma(m_schema) + QStringLiteral(" = %1").arg(-kibibytes)).execute();
}

PageCacheScope::~PageCacheScope() {
    try {
        SqliteStatement(m_db, cacheSizePragma(m_schema) + QStringLiteral(" = %1").arg(m_previous)).execute();
    } catch (...) {
        // The cache stays larger for this connection; nothing is lost by that.
    }
}

} // namespace korva::server::costing
