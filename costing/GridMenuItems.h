#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QTableView;
class QWidget;

namespace korva::costing {

//! Items of the costing windows in a grid's context menu, below the grid's export item and above
//! the window's own items: a holder between the grids and the window (the grids' page) offers them
//! as its context menu, which the grids show (grid::GridExportCommand). The window's own items are
//! gathered again each time a grid's menu opens.
class GridMenuItems : public QObject {
    Q_OBJECT
public:
    GridMenuItems(QWidget* holder, QList<QAction*> items);

    //! The grid's context menu shows the items.
    void attach(QTableView* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QWidget* const m_holder;
    const QList<QAction*> m_items;
    QMenu* const m_menu;
};

} // namespace korva::costing
