#pragma once

#include "GridExport.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace korva::grid {

//! Ties a data-aware control to a data source: it follows the query the source names, and calls
//! the control back whenever that query opens, closes, moves or changes a row. A control that
//! reads the query through a model of its own (a grid) makes the link without a callback and
//! hears only which query it follows (queryChanged).
class KORVA_GRID_EXPORT DataLink : public QObject {
    Q_OBJECT
public:
    explicit DataLink(std::function<void()> onChange, QObject* parent = nullptr);
    //! A link that only reports the query it follows.
    explicit DataLink(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    //! Follows a query directly, without a data source.
    void setQuery(db::Query* query);
    //! The query followed (the data source's, or the one given), nullptr without one.
    db::Query* query() const;

signals:
    //! The link follows another query (nullptr: none); sent before the control is called back.
    void queryChanged(db::Query* query);

private:
    void follow(db::Query* query);

    std::function<void()> m_onChange;
    QPointer<db::DataSource> m_source;
    QPointer<db::Query> m_query;
    std::vector<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_sourceConnection;
};

} // namespace korva::grid
