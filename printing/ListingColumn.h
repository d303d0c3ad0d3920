#pragma once

#include <QString>
#include <Qt>

namespace korva::printing {

//! One grid column as the listing prints it: its title, its field, its width in design pixels and
//! the alignment its kind of grid gives it.
struct ListingColumn {
    QString caption;
    QString fieldName;
    int width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

} // namespace korva::printing
