#pragma once

#include "GridExport.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/CaptionedParts.h"

#include <QMetaObject>
#include <QTableView>
#include <vector>

class QHeaderView;

namespace korva::grid {

class DataLink;
class DataSetTableModel;
class GridExportCommand;
class GridExportSource;

//! What every read-only grid over a query shares: it follows the query a data source names (or one
//! given), shows its rows through a DataSetTableModel, keeps the grid's current row and the query's
//! current record together both ways, keeps the focused column (the current cell's column), and
//! offers the export of what it shows through its context menu and Ctrl+E. A grid built on it says
//! which columns it has, what it exports, and what else it does when it follows another query.
class KORVA_GRID_EXPORT QueryGrid : public QTableView, public ui::CaptionedParts {
    Q_OBJECT
public:
    explicit QueryGrid(QWidget* parent = nullptr);
    ~QueryGrid() override;

    //! Shows the query that the data source names, following it when it changes.
    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;
    //! Shows a query without a data source.
    void setQuery(db::Query* query);
    //! The query the grid shows, nullptr without one.
    db::Query* query() const;

    DataSetTableModel* dataModel() const { return m_model; }

    //! The focused column (the current cell's column), -1 without visible columns.
    int focusedColumn() const { return m_focusedColumn; }
    //! Focuses a visible column, on the current row when there is one.
    void setFocusedColumn(int column);

    //! The command that writes what the grid shows to a spreadsheet (context menu, Ctrl+E).
    GridExportCommand* exportCommand() const { return m_export; }
    //! What the grid shows, for the export: the shown columns in view order, bands and footer.
    virtual GridExportSource exportSource() = 0;

signals:
    void focusedColumnChanged(int column);

protected:
    //! Makes a descendant's horizontal header, as a child of the grid given.
    using HeaderMaker = QHeaderView* (*)(QTableView* grid);
    //! A grid with its descendant's own horizontal header, put in place before the grid takes its
    //! model: Qt's default header then never takes the model only to be replaced and destroyed.
    QueryGrid(QWidget* parent, HeaderMaker makeHeader);

    //! The grid follows another query (nullptr: none); the model already reads it. Called before
    //! the grid shows the query's current row.
    virtual void queryFollowed(db::Query* query) = 0;
    //! Whether a column exists and is not hidden.
    virtual bool isColumnShown(int column) const = 0;
    //! The first visible column, -1 when none is.
    virtual int firstShownColumn() const = 0;
    //! Keeps a connection to the followed query until the grid follows another.
    void keepQueryConnection(QMetaObject::Connection connection);
    //! Sets the focused column without moving the current cell and without a signal, as the
    //! columns change.
    void setFocusedColumnQuietly(int column) { m_focusedColumn = column; }

    //! Makes the query's row the grid's current row, at the focused column, and scrolls to it.
    void showCurrentRow(int row);
    //! Row height for the grid's font.
    void updateRowHeight();

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void followQuery(db::Query* query);

    DataLink* m_link;
    DataSetTableModel* m_model;
    GridExportCommand* m_export;
    std::vector<QMetaObject::Connection> m_queryConnections;
    int m_focusedColumn = -1;
};

} // namespace korva::grid
