#pragma once

#include "ListingColumn.h"
#include "U_Relatorio_Default5.h"

#include <QRectF>
#include <utility>
#include <vector>

namespace korva::db {
class Query;
}

namespace korva::grid {
class BandedTableView;
class DBGrid;
class TableView;
} // namespace korva::grid

namespace korva {

//! A listing of a grid's columns on the house report page: one bold title per column in the
//! silver column header and one data field per column in the detail, printed once per record of
//! the grid's dataset. Columns are placed from left 20, 10 pixels apart. The page turns to
//! landscape, once, for the first column that does not fit in portrait (the footer's date and page
//! number then move 328 pixels right); a column that does not fit in landscape either is left out
//! and the next one is tried in its place. A banded view's band captions print in a row of their
//! own above the titles, each centred over its printed columns.
//!
//! @code
//! TF_Listagem5 listing(qApp);
//! listing.CriaRelatorio(view);
//! listing.QRLabel1->setText(TituloListagem());
//! listing.Preview();
//! @endcode
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    //! How far the footer's issue date and page number move when the page turns to landscape.
    static constexpr int LandscapeShift = 328;

    explicit TF_Listagem5(QObject* owner = nullptr);
    ~TF_Listagem5() override;

    report::ReportBand* const ColumnHeaderBand1;
    report::ReportBand* const DetailBand1;

    //! Lists every column of the plain data-aware grid, hidden ones included: numbers
    //! right-justified, texts and dates left-justified.
    void CriaRelatorio(grid::DBGrid* Grid);
    //! Lists every column of the table view, hidden ones included: numbers, texts and dates
    //! right-justified.
    void CriaRelatorio(grid::TableView* cxGridTV);
    //! Lists the visible columns of the banded view, aligned as a table view's, under their bands'
    //! captions.
    void CriaRelatorio(grid::BandedTableView* cxGridBDTV);

    //! For a grid too wide for a landscape line (set before CriaRelatorio): a column that does not
    //! fit beside the others continues on a further line of the same record, under its title and
    //! band caption, instead of being left out: the header has a line of band captions and titles
    //! for each line of the record. Only a column wider than a whole line is still left out.
    void setWrapColumns(bool wrap) { m_wrapColumns = wrap; }

    //! The header labels and data fields built for the columns, left to right.
    std::vector<report::ReportItem*> titleItems() const;
    std::vector<report::ReportItem*> fieldItems() const;

private:
    void addColumns(db::Query* dataSet, const std::vector<printing::ListingColumn>& columns);
    void addWrappedColumns(const std::vector<printing::ListingColumn>& columns, double titleTop);
    void addBandCaptions(
        const std::vector<std::pair<const printing::ListingColumn*, report::ReportItem*>>& printed);
    void setTitle(report::ReportItem* title, const printing::ListingColumn& column);
    report::ReportItem* addField(int index, const printing::ListingColumn& column, const QRectF& place);
    void turnToLandscape();

    bool m_turned = false;
    bool m_wrapColumns = false;
};

} // namespace korva
