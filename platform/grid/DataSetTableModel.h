#pragma once

#include "GridColumn.h"
#include "GridExport.h"
#include "platform/db/Query.h"

#include <QAbstractTableModel>
#include <QMetaObject>
#include <QPointer>
#include <vector>

namespace korva::grid {

//! A read-only table model over a query. It announces only the rows the query has fetched and
//! asks for more as the view scrolls (canFetchMore / fetchMore), so a large result opens at once
//! and memory grows with the rows actually read. It follows the query's open, close, fetched,
//! inserted, removed, changed and reset signals. Cells show the field's display text, in the
//! column's text colour where it gives one (Qt::ForegroundRole).
class KORVA_GRID_EXPORT DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    //! The cell's value as the query holds it.
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit DataSetTableModel(QObject* parent = nullptr);

    void setQuery(db::Query* query);
    db::Query* query() const { return m_query; }
    void setColumns(const std::vector<GridColumn>& columns);
    //! Renames a column's header without resetting the rows.
    void setColumnCaption(int column, const QString& caption);
    //! The field index of a column in the open query, -1 when it has none.
    int fieldIndex(int column) const;
    //! The column's cell alignment: its own, else right for number fields and left for the others.
    Qt::Alignment alignment(int column) const;

    //! Rows read by one fetchMore (1024 by default: fewer, larger steps scroll a long result faster).
    void setFetchBatch(int rows) { m_fetchBatch = rows > 0 ? rows : 1; }
    int fetchBatch() const { return m_fetchBatch; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    //! The rows changed in a way that invalidates totals (not mere fetching).
    void contentChanged();

private:
    void resetFromQuery();
    void resolveFields();
    void onRowsFetched(int first, int last);
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void onRowChanged(int row);

    QPointer<db::Query> m_query;
    std::vector<QMetaObject::Connection> m_connections;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_fieldIndex;
    int m_rowCount = 0;
    bool m_active = false;
    int m_fetchBatch = 1024;
};

} // namespace korva::grid
