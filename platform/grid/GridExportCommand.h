#pragma once

#include "GridExport.h"
#include "GridExportSource.h"
#include "SpreadsheetWriter.h"
#include "platform/ui/ToolBarStrip.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QTableView;

namespace korva::grid {

//! The "export to spreadsheet" command of a grid: an item of the grid's context menu and the
//! shortcut Ctrl+E while the grid has the focus. It asks for a file in a save dialog (an Excel
//! workbook or a CSV file, by the name's extension or else the file type chosen) and writes what
//! the grid shows to it; a file that cannot be written is reported through the message service.
//! The grid makes one, owned by the grid, and forwards its context menu to it.
//!
//! A window with a context menu of its own (a widget up the grid's parents whose context menu
//! policy is Qt::CustomContextMenu, its QMenu* held in the property WindowMenuProperty) keeps its
//! items: the grid's menu shows them below the export item.
class KORVA_GRID_EXPORT GridExportCommand : public QObject {
    Q_OBJECT
public:
    using SourceFactory = std::function<GridExportSource()>;

    //! The property of a window that holds its context menu (a QMenu* as QObject*).
    static constexpr const char* WindowMenuProperty = ui::WindowMenuProperty;

    //! source makes what the grid shows at the time of the export.
    GridExportCommand(QTableView& grid, SourceFactory source);

    //! The menu item and shortcut ("GridExportAction"), added to the grid.
    QAction* action() const { return m_action; }

    //! Shows the grid's context menu ("GridContextMenu") at a global position and runs the item
    //! chosen.
    void showContextMenu(const QPoint& globalPosition);
    //! Asks for the file in a save dialog ("GridExportDialog") and writes the grid to it; an error
    //! message tells when the file cannot be written. Nothing happens when the dialog is cancelled.
    void exportWithDialog();
    //! exportTo(), a failure shown as an error message; false after a failure.
    bool exportReporting(const QString& path,
                         SpreadsheetWriter::Kind fallback = SpreadsheetWriter::Kind::Xlsx);
    //! Writes the grid to the file, of the kind its extension names (a workbook when it names none);
    //! throws ExportError when the file cannot be written.
    void exportTo(const QString& path, SpreadsheetWriter::Kind fallback = SpreadsheetWriter::Kind::Xlsx);

    //! The logical indices of the columns a view shows (not hidden), in the order it shows them.
    static std::vector<int> shownColumns(const QTableView& view);

private:
    void retranslate();

    QTableView& m_grid;
    SourceFactory m_source;
    QAction* m_action;
};

} // namespace korva::grid
