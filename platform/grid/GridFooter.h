#pragma once

#include "GridExport.h"
#include "GridStyle.h"

#include <QWidget>

class QTableView;

namespace korva::grid {

class FooterSource;

//! The footer row of a grid view: one cell under each visible column, showing the column's summary
//! text in the footer style, lined up with the header and scrolled with it. A right click on a
//! cell offers the summaries the column can show.
class KORVA_GRID_EXPORT GridFooter : public QWidget {
    Q_OBJECT
public:
    //! A child of view, under its columns; source gives the cells' contents.
    GridFooter(QTableView& view, FooterSource& source);

    void setFooterStyle(const GridStyle& style);
    const GridStyle& footerStyle() const { return m_style; }
    int rowHeight() const;
    //! A column's cell in this widget's coordinates; empty for hidden columns.
    QRect cellRect(int column) const;
    //! The column whose cell holds x, -1 when none does.
    int columnAt(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QTableView& m_view;
    FooterSource& m_source;
    GridStyle m_style;
};

} // namespace korva::grid
