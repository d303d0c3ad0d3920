#pragma once

#include <optional>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace korva::db {
class Query;
}

namespace korva::grid {

//! How a grid's current row and its query's current record follow each other, shared by the
//! grids over a query (TableView, DBGrid).

//! Makes a row of the view's model current, at a column, and scrolls to it; clears the selection
//! for a row the model does not have.
void showQueryRow(QTableView& view, const QAbstractItemModel& model, int row, int column);

//! Moves the query to the row the user made current in the view. Returns the query's row when the
//! move was refused (a record that cannot be posted), so that the view goes back to it. A row past
//! the fetched ones is ignored: while a deleted row leaves the model, the view moves its current
//! index to the next row in the old numbering, and the query's own move follows the removal.
std::optional<int> followCurrentRow(QWidget* view, db::Query* query, int row);

} // namespace korva::grid
