/*
 * Owns a prepared query while it is in use and hands it back to its cache when released.
 * Destruction and move assignment both release through giveBack, while discard drops the query
 * without returning it. The cache is held weakly, so a statement may outlive it.
 */
#include "PreparedStatement.h"

#include "PreparedStatementCache.h"

namespace korva::db {

PreparedStatement::PreparedStatement(QString text, QSqlQuery query,
                                     std::weak_ptr<PreparedStatementCache> cache)
    : m_text(std::move(text))
    , m_query(std::in_place, std::move(query))
    , m_cache(std::move(cache)) {}

PreparedStatement::~PreparedStatement() {
    giveBack();
}

PreparedStatement::PreparedStatement(PreparedStatement&& other) noexcept
    : m_text(std::move(other.m_text))
    , m_query(std::move(other.m_query))
    , m_cache(std::move(other.m_cache)) {
    // A moved-from optional still holds a value; without the reset, the source would still seem to
    // own a query.
    other.m_query.reset();
    other.m_cache.reset();
}

PreparedStatement& PreparedStatement::operator=(PreparedStatement&& other) noexcept {
    if (this != &other) {
        // The statement held so far goes back before its members are overwritten.
        giveBack();
        m_text = std::move(other.m_text);
        m_query = std::move(other.m_query);
        m_cache = std::move(other.m_cache);
        other.m_query.reset();
        other.m_cache.reset();
    }
    return *this;
}

void PreparedStatement::discard() {
    m_cache.reset();
    m_query.reset();
}

void PreparedStatement::giveBack() noexcept {
    // If the cache has gone, lock yields null and the query is just destroyed.
    const std::shared_ptr<PreparedStatementCache> cache = m_cache.lock();
    m_cache.reset();
    if (cache && m_query) {
        try {
            cache->giveBack(m_text, std::move(*m_query));
        } catch (...) {
            // Only memory can fail here; the statement is then simply not kept.
        }
    }
    m_query.reset();
}

} // namespace korva::db
