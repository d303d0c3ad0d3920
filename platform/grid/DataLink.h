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
//! the control back whenever that query opens, closes, moves or changes a row.
class KORVA_GRID_EXPORT DataLink : public QObject {
    Q_OBJECT
public:
    explicit DataLink(std::function<void()> onChange, QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    //! The query of the data source, nullptr without one.
    db::Query* query() const;

private:
    void follow(db::Query* query);

    std::function<void()> m_onChange;
    QPointer<db::DataSource> m_source;
    QPointer<db::Query> m_query;
    std::vector<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_sourceConnection;
};

} // namespace korva::grid
