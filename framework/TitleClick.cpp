/*
 * Turns a title click into a new ORDER BY: the view leads to the query, the column to its field,
 * and TitleSort to the new statement text, which reorder() sets and opens.
 */
#include "TitleClick.h"

#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/ui/WaitCursor.h"

namespace korva::framework {

db::Query& TitleClick::queryOf(const grid::TableView& view) {
    const db::DataSource* const source = view.dataSource();
    // A data source takes precedence even when it has no data set: the view's own query is not
    // tried then, and the error below follows.
    db::Query* const query = source ? source->dataSet() : view.query();
    if (!query)
        throw db::DataSetError(QStringLiteral("%1: the grid shows no query").arg(view.objectName()));
    return *query;
}

QString TitleClick::fieldOf(const grid::TableView& view, int column) {
    if (column < 0 || column >= view.gridColumnCount())
        throw db::DataSetError(QStringLiteral("%1: no column %2").arg(view.objectName()).arg(column));
    return view.gridColumn(column).fieldName();
}

void TitleClick::reorder(db::Query& query, const QString& orderByLine, grid::TitleSort::WhereRule rule) {
    const ui::WaitCursor wait;
    query.setStatement(grid::TitleSort::rewrite(query.statement(), orderByLine, rule));
    query.open();
}

void TitleClick::sortAscending(const grid::TableView& view, int column, grid::TitleSort::WhereRule rule) {
    // Both lookups can throw, and do so before reorder() starts, which leaves the query's
    // statement untouched.
    reorder(queryOf(view), grid::TitleSort::orderByLine(fieldOf(view, column)), rule);
}

} // namespace korva::framework
