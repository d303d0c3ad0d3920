#pragma once

#include "GridBand.h"
#include "GridColumn.h"
#include "GridExport.h"

#include <QString>
#include <vector>

namespace korva::grid {

//! How a view gives its columns their widths.
enum class ColumnSizing {
    Fixed,     //!< the design widths; the grid scrolls sideways when they do not fit
    FitToWidth //!< the design widths scaled so that the visible columns fill the grid's width
};

//! The columns of a view, flat and in display order, with the bands that group them. It knows the
//! layout rules that need no window: widths for a given grid width, band spans, stepping between
//! visible columns and finding a column by its field.
class KORVA_GRID_EXPORT ColumnSet {
public:
    struct BandSpan {
        QString caption;
        int firstColumn = 0;
        int columnCount = 0;
    };

    ColumnSet() = default;
    explicit ColumnSet(std::vector<GridColumn> columns);
    explicit ColumnSet(const std::vector<GridBand>& bands);

    int count() const { return static_cast<int>(m_columns.size()); }
    const GridColumn& at(int index) const { return m_columns.at(static_cast<size_t>(index)); }
    GridColumn& at(int index) { return m_columns.at(static_cast<size_t>(index)); }
    const std::vector<GridColumn>& columns() const { return m_columns; }
    bool hasBands() const { return !m_bands.empty(); }
    const std::vector<BandSpan>& bands() const { return m_bands; }
    //! Renames a band; a position without a band is ignored.
    void setBandCaption(int band, const QString& caption);
    //! The band a column belongs to, -1 without bands.
    int bandOf(int column) const;

    //! The first column bound to the field (letter case ignored), -1 when none is.
    int indexOfField(const QString& fieldName) const;

    //! The width a column's content needs to show whole (its caption and the texts of its cells);
    //! 0, the default, needs nothing beyond the design width.
    void setContentWidth(int column, int width);
    int contentWidth(int column) const;

    //! Widths of every column (0 for hidden ones). Columns of a band with a width are first scaled
    //! to fill that width; with FitToWidth and an availableWidth above 0 all visible columns are then
    //! scaled to fill it. Rounding never loses a pixel: the widths add up to the target exactly.
    //! No column is then narrower than its content width: the columns that have room to spare give
    //! it up first, so that the widths still fill availableWidth when they can; when they cannot, the
    //! widths add up to more and the grid scrolls sideways.
    std::vector<int> widths(ColumnSizing sizing, int availableWidth) const;

    //! The next visible column after from; past the last one it wraps to the first when wrap is
    //! set, else it stays. -1 when no column is visible.
    int nextVisible(int from, bool wrap) const;
    //! The visible column before from; before the first it wraps to the last when wrap is set.
    int priorVisible(int from, bool wrap) const;
    int firstVisible() const;

private:
    //! Raises the widths to the content widths, then, with a target, takes what that added back
    //! from the columns with room to spare.
    void raiseToContent(std::vector<int>& widths, const std::vector<int>& visible, int target) const;

    std::vector<GridColumn> m_columns;
    std::vector<BandSpan> m_bands;
    std::vector<int> m_bandWidths;
    std::vector<int> m_contentWidths;
};

} // namespace korva::grid
