#pragma once

#include "GridBand.h"
#include "GridExport.h"
#include "TableView.h"

#include <QRect>
#include <vector>

namespace korva::grid {

//! A table view whose columns are grouped in bands: a band row above the column captions shows
//! each band's caption over its columns. Columns in a band with a width share that width.
//!
//! @code
//! view->setBands({GridBand(QString(), 362, {...}), GridBand(QStringLiteral("Apuração"), 260, {...})});
//! @endcode
class KORVA_GRID_EXPORT BandedTableView : public TableView {
    Q_OBJECT
public:
    explicit BandedTableView(QWidget* parent = nullptr);

    void setBands(const std::vector<GridBand>& bands);
    int bandCount() const { return static_cast<int>(columnSet().bands().size()); }
    QString bandCaption(int band) const;
    //! The band's cell in the view's coordinates; empty when none of its columns is visible.
    QRect bandRect(int band) const;
};

} // namespace korva::grid
