/*
 * Keeps a control attached to whichever query is current. setDataSource and setQuery both end in
 * follow, which moves the signal connections to the new query, announces it and then calls the
 * control back, so the control is refreshed at once even when the query is null.
 */
#include "DataLink.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <utility>

namespace korva::grid {

DataLink::DataLink(std::function<void()> onChange, QObject* parent)
    : QObject(parent)
    , m_onChange(std::move(onChange)) {}

DataLink::DataLink(QObject* parent)
    : QObject(parent) {}

void DataLink::setDataSource(db::DataSource* source) {
    // Otherwise the previous source could still switch the link to its own query later.
    disconnect(m_sourceConnection);
    m_source = source;
    if (source)
        m_sourceConnection =
            connect(source, &db::DataSource::dataSetChanged, this, [this](db::Query* q) { follow(q); });
    follow(source ? source->dataSet() : nullptr);
}

void DataLink::setQuery(db::Query* query) {
    disconnect(m_sourceConnection);
    m_source = nullptr;
    follow(query);
}

db::Query* DataLink::query() const {
    return m_query;
}

void DataLink::follow(db::Query* query) {
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    // Stored before the signal, so that a receiver asking query() already gets the new one.
    m_query = query;
    emit queryChanged(query);
    if (query && m_onChange) {
        const auto changed = [this] { m_onChange(); };
        m_connections.push_back(connect(query, &db::Query::opened, this, changed));
        m_connections.push_back(connect(query, &db::Query::closed, this, changed));
        m_connections.push_back(connect(query, &db::Query::currentRowChanged, this, changed));
        m_connections.push_back(connect(query, &db::Query::stateChanged, this, changed));
        m_connections.push_back(connect(query, &db::Query::rowChanged, this, changed));
        m_connections.push_back(connect(query, &db::Query::rowInserted, this, changed));
        m_connections.push_back(connect(query, &db::Query::rowRemoved, this, changed));
        m_connections.push_back(connect(query, &db::Query::rowsReset, this, changed));
        m_connections.push_back(connect(query, &db::Query::rowsFetched, this, changed));
        // The QPointer is already null when destroyed is sent, so the control called back here
        // finds no query and can clear itself.
        m_connections.push_back(connect(query, &QObject::destroyed, this, [this] {
            m_connections.clear();
            m_onChange();
        }));
    }
    if (m_onChange)
        m_onChange();
}

} // namespace korva::grid
