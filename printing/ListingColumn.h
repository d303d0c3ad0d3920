#pragma once

#include "platform/grid/GridColumn.h"

#include <QString>
#include <Qt>

namespace korva::printing {

//! One grid column as the listing prints it: its title, its field, its width in design pixels and
//! the alignment its kind of grid gives it, the grid column's text colour by row, if any, and the
//! caption of the band it stands under in a banded view (band -1: none).
struct ListingColumn {
    QString caption;
    QString fieldName;
    int width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    grid::GridColumn::TextColor textColor;
    int band = -1;
    QString bandCaption;
};

} // namespace korva::printing
