/*
 * Keeps idle prepared queries in a list searched by exact text, newest at the front. take removes
 * the entry it returns, so a query is never lent twice at the same time, and giveBack puts it at
 * the front again.
 */
#include "PreparedStatementCache.h"

#include <QSqlError>
#include <algorithm>

namespace korva::db {

PreparedStatementCache::PreparedStatementCache(int capacity)
    : m_capacity(std::max(capacity, 0)) {}

PreparedStatementCache::~PreparedStatementCache() = default;

std::optional<QSqlQuery> PreparedStatementCache::take(const QString& text) {
    const auto it = std::find_if(m_idle.begin(), m_idle.end(),
                                 [&text](const Entry& entry) { return entry.text == text; });
    if (it == m_idle.end())
        return std::nullopt;
    std::optional<QSqlQuery> query(std::move(it->query));
    m_idle.erase(it);
    return query;
}

void PreparedStatementCache::giveBack(const QString& text, QSqlQuery query) {
    if (m_capacity == 0 || query.lastQuery().isEmpty() || query.lastError().isValid())
        return;
    // A finished statement holds no cursor, so no lock, while it waits here.
    query.finish();
    // The query already kept for this text stays; the returned one is destroyed.
    if (std::any_of(m_idle.begin(), m_idle.end(), [&text](const Entry& entry) { return entry.text == text; }))
        return;
    m_idle.push_front(Entry{text, std::move(query)});
    // With a capacity of 2, giving back A, B and C drops A.
    while (static_cast<int>(m_idle.size()) > m_capacity)
        m_idle.pop_back();
}

void PreparedStatementCache::clear() {
    m_idle.clear();
}

} // namespace korva::db
