/*
 * Runs a grid's export from one shared action, which serves both the shortcut and the context
 * menu. The action leads to exportWithDialog(), which settles path and file type, then to
 * exportReporting() and exportTo(), where a fresh source writes itself to a writer. Only an
 * ExportError becomes a message in exportReporting(); other exceptions pass on to the caller.
 */
#include "GridExportCommand.h"

#include "ExportError.h"
#include "GridLocalizer.h"
#include "SpreadsheetWriters.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace korva::grid {

GridExportCommand::GridExportCommand(QTableView& grid, SourceFactory source)
    : QObject(&grid)
    , m_grid(grid)
    , m_source(std::move(source))
    , m_action(new QAction(&grid)) {
    setObjectName(QStringLiteral("GridExportCommand"));
    m_action->setObjectName(QStringLiteral("GridExportAction"));
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Focus in a child of the grid, such as a cell editor, counts too. With Qt's default window
    // context, two grids in one window would both claim Ctrl+E and make it ambiguous.
    m_action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    retranslate();
    grid.addAction(m_action);
    ui::connectGuarded(m_action, &QAction::triggered, this, [this] { exportWithDialog(); });
}

// Runs before each use of the caption, so a text changed since the last use is picked up.
void GridExportCommand::retranslate() {
    m_action->setText(GridLocalizer::text(GridText::ExportToSpreadsheet));
}

// Walks the header by visual position and returns logical indices. With columns 0, 1 and 2, where
// 2 was dragged to the front and 1 is hidden, the result is 2, 0.
std::vector<int> GridExportCommand::shownColumns(const QTableView& view) {
    std::vector<int> shown;
    const QHeaderView* header = view.horizontalHeader();
    const int count = view.model() ? view.model()->columnCount() : 0;
    for (int visual = 0; visual < count; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !view.isColumnHidden(logical))
            shown.push_back(logical);
    }
    return shown;
}

void GridExportCommand::showContextMenu(const QPoint& globalPosition) {
    retranslate();
    QMenu menu(&m_grid);
    menu.setObjectName(QStringLiteral("GridContextMenu"));
    menu.addAction(m_action);
    // The nearest parent with a custom context menu ends the search, whether or not it holds a
    // menu in the property. The local menu does not own the actions added to it, so they outlive
    // it.
    for (QWidget* parent = m_grid.parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent->contextMenuPolicy() != Qt::CustomContextMenu)
            continue;
        if (const auto* windowMenu =
                qobject_cast<QMenu*>(parent->property(WindowMenuProperty).value<QObject*>())) {
            menu.addSeparator();
            menu.addActions(windowMenu->actions());
        }
        break;
    }
    menu.exec(globalPosition);
}

void GridExportCommand::exportWithDialog() {
    retranslate();
    const QString xlsx = GridLocalizer::text(GridText::ExportFilterXlsx);
    const QString csv = GridLocalizer::text(GridText::ExportFilterCsv);
    QFileDialog dialog(m_grid.window(), m_action->text().remove(QStringLiteral("...")));
    dialog.setObjectName(QStringLiteral("GridExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({xlsx, csv});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A name without an extension takes the one of the file type chosen.
    const bool csvChosen = dialog.selectedNameFilter() == csv;
    QString path = dialog.selectedFiles().constFirst();
    // "report" becomes "report.csv" when the CSV type is chosen. "report.2" already has the suffix
    // "2" and keeps its name; the chosen type then goes along as the fallback.
    if (QFileInfo(path).suffix().isEmpty())
        path += csvChosen ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    exportReporting(path, csvChosen ? SpreadsheetWriter::Kind::Csv : SpreadsheetWriter::Kind::Xlsx);
}

bool GridExportCommand::exportReporting(const QString& path, SpreadsheetWriter::Kind fallback) {
    try {
        exportTo(path, fallback);
        return true;
    } catch (const ExportError& error) {
        ui::MessageService::instance().error(
            GridLocalizer::text(GridText::ExportFailed).arg(QDir::toNativeSeparators(path), error.reason()));
        return false;
    }
}

void GridExportCommand::exportTo(const QString& path, SpreadsheetWriter::Kind fallback) {
    // Destroyed as this function unwinds, so it is gone before exportReporting() shows its
    // message.
    const ui::WaitCursor wait;
    GridExportSource source = m_source();
    const std::unique_ptr<SpreadsheetWriter> writer =
        SpreadsheetWriters::create(SpreadsheetWriter::kindOf(path, fallback), path);
    source.writeTo(*writer);
}

} // namespace korva::grid
