#pragma once

#include "ColumnSet.h"
#include "FooterSource.h"
#include "FooterSummaries.h"
#include "GridExport.h"
#include "GridStyleSheet.h"
#include "QueryGrid.h"
#include "TextWidthCache.h"

#include <optional>
#include <vector>

namespace korva::grid {

class GridFooter;
class GridHeaderView;

//! A read-only grid over a query: its columns, the query's rows (read as the user scrolls), a
//! footer row with summaries over all rows, and the query's current row as the grid's current
//! row, both ways. The focused column is the current cell's column. Signals report a click on a
//! column header (for title sorting), a double click and the Enter key.
//!
//! @code
//! auto* view = new TableView(window);
//! view->setObjectName(QStringLiteral("cxGridRateioDBTV"));
//! view->setColumns({GridColumn(QStringLiteral("Ordem"), QStringLiteral("ORDEM_CALCULO"), 54), ...});
//! view->setDataSource(DS_Rateio);
//! view->setColumnSizing(ColumnSizing::FitToWidth);
//! view->setFooterVisible(true);
//! @endcode
class KORVA_GRID_EXPORT TableView : public QueryGrid, public FooterSource {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    void setColumns(std::vector<GridColumn> columns);
    const ColumnSet& columnSet() const { return m_columns; }
    int gridColumnCount() const { return m_columns.count(); }
    const GridColumn& gridColumn(int column) const override { return m_columns.at(column); }
    //! The first column bound to the field, -1 when none is.
    int columnOfField(const QString& fieldName) const { return m_columns.indexOfField(fieldName); }
    void setColumnSummary(int column, SummaryKind kind, const QString& format) override;
    void setColumnVisible(int column, bool visible);
    //! Captions in the active language (LanguageTable): every column that shows the field, and the
    //! band at a position.
    void setColumnCaption(const QString& fieldName, const QString& caption) override;
    void setBandCaption(int band, const QString& caption) override;
    //! Alignment of the column's cells and footer cell.
    Qt::Alignment cellAlignment(int column) const override;

    void setColumnSizing(ColumnSizing sizing);
    ColumnSizing columnSizing() const { return m_sizing; }
    //! Widens every column whose caption or cell texts (of the rows read so far, up to a few
    //! hundred) do not fit its width, up to a cap, so that texts are not cut off. The view does this
    //! itself when it is shown and when its rows or captions change while it is shown.
    void fitColumnsToContent();
    //! Holds the fitting back while a refill comes in steps (its rows, then their display formats),
    //! until released: the columns then fit the rows as they show, as when a view refilled while
    //! hidden is shown. The release fits at once when the view is shown, else when it is next shown.
    void holdContentFit() { m_contentFitHeld = true; }
    void releaseContentFit();
    //! The most a column is widened to fit its content: the larger of this and its design width.
    static constexpr int ContentWidthCap = 420;

    void setFooterVisible(bool visible);
    bool isFooterVisible() const { return m_footerVisible; }
    //! The column's footer text; a sum or count reads the rows not fetched yet.
    QString footerText(int column) override;
    GridFooter* footer() const { return m_footer; }

    GridHeaderView* gridHeader() const { return m_header; }

    //! Moves the focus to the next visible column; past the last it wraps to the first with wrap,
    //! else stays.
    void focusNextColumn(bool wrap = true);
    void focusPriorColumn(bool wrap = true);

    //! The sort order the view shows for a column (the indicator in its header), if any.
    std::optional<Qt::SortOrder> columnSortOrder(int column) const;
    void setColumnSortOrder(int column, Qt::SortOrder order);
    void clearColumnSortOrder();

    //! Takes over the sheet's styles; GridStyleSheet::applyTo calls this.
    void setGridStyleSheet(const GridStyleSheet& sheet);
    const GridStyleSheet& gridStyleSheet() const { return m_sheet; }

    GridExportSource exportSource() override;

signals:
    void columnHeaderClicked(int column, const QString& fieldName);
    void gridDoubleClicked();
    void enterPressed();

protected:
    //! Replaces the columns and bands; the banded view passes its bands here.
    void setColumnSet(ColumnSet columns);

    void queryFollowed(db::Query* query) override;
    bool isColumnShown(int column) const override;
    int firstShownColumn() const override;

    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyColumnLayout();
    //! The content changed: fitted again now when the view is shown, else when it is next shown.
    void contentChanged();

    GridHeaderView* m_header;
    GridFooter* m_footer;
    ColumnSet m_columns;
    FooterSummaries m_summaries;
    GridStyleSheet m_sheet;
    TextWidthCache m_cellWidths;
    ColumnSizing m_sizing = ColumnSizing::Fixed;
    bool m_footerVisible = false;
    int m_fittedWidth = -1;
    bool m_inGeometryUpdate = false;
    bool m_contentFitPending = true;
    bool m_contentFitHeld = false;
};

} // namespace korva::grid
