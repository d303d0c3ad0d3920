#pragma once

#include "DbExport.h"

#include <QSqlQuery>
#include <QString>
#include <list>
#include <optional>

namespace korva::db {

//! The statements a connection has prepared and no dataset is reading, kept by their text, so that
//! opening the same statement again binds and runs it without preparing it anew. At most capacity
//! statements are kept; the one used longest ago goes first. A statement being read is out of the
//! cache: a second reader of the same text meanwhile prepares one of its own, and of two given back
//! with one text the cache keeps one. The connection owns its cache and empties it before it closes.
class KORVA_DB_EXPORT PreparedStatementCache {
public:
    static constexpr int DefaultCapacity = 32;

    explicit PreparedStatementCache(int capacity = DefaultCapacity);
    ~PreparedStatementCache();
    PreparedStatementCache(const PreparedStatementCache&) = delete;
    PreparedStatementCache& operator=(const PreparedStatementCache&) = delete;

    //! The idle statement prepared for text, taken out of the cache; nothing when there is none.
    std::optional<QSqlQuery> take(const QString& text);
    //! Keeps a statement that was prepared for text and is no longer read; its cursor is finished
    //! here. A statement that failed is not kept.
    void giveBack(const QString& text, QSqlQuery query);
    //! Releases every kept statement.
    void clear();

    int size() const { return static_cast<int>(m_idle.size()); }
    int capacity() const { return m_capacity; }

private:
    struct Entry {
        QString text;
        QSqlQuery query;
    };
    //! Most recently given back first.
    std::list<Entry> m_idle;
    int m_capacity;
};

} // namespace korva::db
