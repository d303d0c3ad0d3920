#pragma once

#include "GridExport.h"
#include "GridStyle.h"

#include <QPalette>
#include <QString>
#include <map>
#include <optional>

namespace korva::grid {

//! A named set of element styles that a view takes over as a whole. The module's two standard
//! sheets are Default (plain table views) and Default2 (banded views), both captioned
//! "Windows Standard".
//!
//! @code
//! GridStyleSheet::standardBanded().applyTo(*view);
//! @endcode
class KORVA_GRID_EXPORT GridStyleSheet {
public:
    GridStyleSheet() = default;
    GridStyleSheet(QString name, QString caption);

    //! "Default": Verdana 11 px everywhere, even rows #F1F0ED, header #DEDEBC, footer #D4D0C8,
    //! selection #0A246A on white.
    static GridStyleSheet standardTable();
    //! "Default2": the same styles plus the band header, #D4D0C8 in Tahoma 13 px.
    static GridStyleSheet standardBanded();

    const QString& name() const { return m_name; }
    const QString& caption() const { return m_caption; }

    void setStyle(GridElement element, const GridStyle& style);
    std::optional<GridStyle> style(GridElement element) const;
    //! The element's style with its system text colour resolved, falling back to Content (and for
    //! the even and odd rows to Content as well) when the sheet leaves the element unstyled.
    GridStyle resolved(GridElement element) const;

    //! The palette for the rows of a view: even rows on Base, odd rows on AlternateBase, the
    //! selection as Highlight, the selection of an unfocused grid (Inactive) in the inactive group.
    QPalette contentPalette(const QPalette& base) const;

    //! Makes view (a TableView or BandedTableView) show its rows, header, band header and footer in
    //! this sheet's styles: the view's setGridStyleSheet, so that the sheet needs no view's header.
    template <class View> void applyTo(View& view) const { view.setGridStyleSheet(*this); }

private:
    QString m_name;
    QString m_caption;
    std::map<GridElement, GridStyle> m_styles;
};

} // namespace korva::grid
