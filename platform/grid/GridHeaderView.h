#pragma once

#include "ColumnSet.h"
#include "GridExport.h"
#include "GridStyle.h"

#include <QHeaderView>
#include <vector>

namespace korva::grid {

//! The column header of a grid view, painted in the header style with each caption in its header
//! alignment. With bands it grows a band row above the captions, each band spanning its columns;
//! clicks in the band row are not column clicks.
class KORVA_GRID_EXPORT GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeaderView(QWidget* parent = nullptr);

    void setBands(const std::vector<ColumnSet::BandSpan>& bands);
    const std::vector<ColumnSet::BandSpan>& bands() const { return m_bands; }
    void setHeaderStyle(const GridStyle& style);
    const GridStyle& headerStyle() const { return m_headerStyle; }
    void setBandStyle(const GridStyle& style);
    const GridStyle& bandStyle() const { return m_bandStyle; }

    //! Height of the band row, 0 without bands.
    int bandRowHeight() const;
    int captionRowHeight() const;
    //! The band's cell in the header's viewport; empty when none of its columns is visible.
    QRect bandRect(int band) const;
    //! The caption cell of a column in the header's viewport (below the band row).
    QRect captionRect(int logicalIndex) const;

    //! The band row and the caption row high, as long as the header's sections.
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool inBandRow(const QPoint& pos) const { return pos.y() < bandRowHeight(); }

    std::vector<ColumnSet::BandSpan> m_bands;
    GridStyle m_headerStyle;
    GridStyle m_bandStyle;
};

} // namespace korva::grid
