/*
 * Carries the current row both ways between a view and a query. Each direction stops early when
 * both sides already agree, so a change passed across does not come back as another one.
 */
#include "QueryRowLink.h"

#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

namespace korva::grid {

void showQueryRow(QTableView& view, const QAbstractItemModel& model, int row, int column) {
    QItemSelectionModel* selection = view.selectionModel();
    if (row < 0 || row >= model.rowCount()) {
        selection->clear();
        return;
    }
    const QModelIndex index = model.index(row, std::max(column, 0));
    if (index == view.currentIndex())
        return;
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view.scrollTo(index);
}

std::optional<int> followCurrentRow(QWidget* view, db::Query* query, int row) {
    if (!query || !query->isActive() || row >= query->fetchedCount() || query->recNo() == row)
        return std::nullopt;
    // A failed move is noticed from recNo() afterwards, not from a result of the call, so any
    // other landing row is also reported back.
    ui::guarded(view, [query, row] { query->moveTo(row); });
    if (query->recNo() != row)
        return query->recNo();
    return std::nullopt;
}

} // namespace korva::grid
