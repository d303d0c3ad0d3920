/*
 * Flattens bands into the view's ColumnSet and reads captions back from it, while band geometry
 * comes from the header.
 */
#include "BandedTableView.h"

#include "GridHeaderView.h"

namespace korva::grid {

BandedTableView::BandedTableView(QWidget* parent)
    : TableView(parent) {}

void BandedTableView::setBands(const std::vector<GridBand>& bands) {
    setColumnSet(ColumnSet(bands));
}

QString BandedTableView::bandCaption(int band) const {
    if (band < 0 || band >= bandCount())
        return {};
    return columnSet().bands()[static_cast<size_t>(band)].caption;
}

QRect BandedTableView::bandRect(int band) const {
    const QRect inHeader = gridHeader()->bandRect(band);
    if (inHeader.isEmpty())
        return {};
    // The header's rectangle is relative to its viewport, so the viewport's offset within this
    // view is added.
    return inHeader.translated(gridHeader()->viewport()->mapTo(this, QPoint(0, 0)));
}

} // namespace korva::grid
