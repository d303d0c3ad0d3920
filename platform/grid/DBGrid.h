#pragma once

#include "GridColumn.h"
#include "GridExport.h"
#include "QueryGrid.h"

#include <vector>

namespace korva::grid {

//! The plain data-aware grid: a read-only grid over the query a data source names, without bands,
//! footer or style sheets. Its columns are either given (caption, field, width, alignment,
//! visibility) or, when none are given, made from the open query's fields, one per field in field
//! order. The grid's current row is the query's current row, both ways; the selected column is
//! the current cell's column. A click on a column title is reported with the column.
//!
//! @code
//! auto* grid = new DBGrid(window);
//! grid->setObjectName(QStringLiteral("DBGrid1"));
//! grid->setDataSource(DS_MainTable);
//! grid->setColumns({GridColumn(QStringLiteral("Código"), QStringLiteral("CODIGO"), 60), ...});
//! connect(grid, &DBGrid::titleClicked, window, [](int column) { ... });
//! @endcode
class KORVA_GRID_EXPORT DBGrid : public QueryGrid {
    Q_OBJECT
public:
    //! Width in pixels of a default column made from a field of this kind.
    static int defaultWidth(db::FieldKind kind);

    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    //! The query behind the grid (its data source's dataset), nullptr without one.
    db::Query* dataSet() const { return query(); }

    //! Gives the grid its own columns; an empty list goes back to default columns.
    void setColumns(std::vector<GridColumn> columns);
    //! Whether the columns are made from the query's fields (no columns given).
    bool hasDefaultColumns() const { return m_defaultColumns; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const GridColumn& column(int index) const { return m_columns.at(static_cast<size_t>(index)); }
    const std::vector<GridColumn>& columns() const { return m_columns; }
    //! The field the column shows in the open query, nullptr when it shows none.
    db::Field* columnField(int index) const;
    //! The alignment of the column's cells: its own, else right for number fields and left for
    //! the others.
    Qt::Alignment columnAlignment(int index) const;
    void setColumnVisible(int index, bool visible);
    //! The caption in the active language (LanguageTable) of the given columns that show the field;
    //! default columns keep the field's name.
    void setColumnCaption(const QString& fieldName, const QString& caption) override;
    //! The plain grid has no bands.
    void setBandCaption(int, const QString&) override {}
    void setColumnWidth(int index, int width);

    //! The selected column (the current cell's column), -1 without visible columns.
    int selectedIndex() const { return focusedColumn(); }
    void setSelectedIndex(int index) { setFocusedColumn(index); }

    GridExportSource exportSource() override;

signals:
    //! The title of a column was clicked.
    void titleClicked(int column);

protected:
    void queryFollowed(db::Query* query) override;
    bool isColumnShown(int column) const override;
    int firstShownColumn() const override;

private:
    void rebuildDefaultColumns();
    void applyColumns();

    std::vector<GridColumn> m_columns;
    bool m_defaultColumns = true;
};

} // namespace korva::grid
