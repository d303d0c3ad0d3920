#pragma once

#include "DbExport.h"

#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>

namespace korva::db {

class PreparedStatementCache;

//! A prepared statement in use, lent by its connection's cache: it goes back to the cache when it
//! is released (its reader is done or gone), unless it failed or the connection has meanwhile gone.
class KORVA_DB_EXPORT PreparedStatement {
public:
    PreparedStatement(QString text, QSqlQuery query, std::weak_ptr<PreparedStatementCache> cache);
    ~PreparedStatement();
    PreparedStatement(PreparedStatement&& other) noexcept;
    PreparedStatement& operator=(PreparedStatement&& other) noexcept;
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    //! The statement; only while it is neither given back nor discarded.
    QSqlQuery& query() { return *m_query; }
    const QSqlQuery& query() const { return *m_query; }
    //! Releases the statement without giving it back, after a failure that may have left it unusable.
    void discard();

private:
    void giveBack() noexcept;

    QString m_text;
    std::optional<QSqlQuery> m_query;
    std::weak_ptr<PreparedStatementCache> m_cache;
};

} // namespace korva::db
