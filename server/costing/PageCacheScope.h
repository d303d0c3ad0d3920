#pragma once

#include <QString>
#include <QtGlobal>

struct sqlite3;

namespace korva::server::costing {

//! A larger page cache for one schema while a costing run writes into it, put back as it was when
//! the scope ends. The run writes a few hundred thousand movements into the same tables and indexes
//! within one transaction; with SQLite's default cache (about 2 MB) their pages leave the cache and
//! are read back, and dirty pages are spilled to the file before the commit, many times over.
class PageCacheScope {
public:
    //! schema: an attached schema's name ("KORVA_CST"); kibibytes: the cache size while in scope.
    PageCacheScope(sqlite3* db, QString schema, qint64 kibibytes);
    ~PageCacheScope();
    PageCacheScope(const PageCacheScope&) = delete;
    PageCacheScope& operator=(const PageCacheScope&) = delete;

private:
    sqlite3* m_db;
    QString m_schema;
    qint64 m_previous = 0;
};

} // namespace korva::server::costing
