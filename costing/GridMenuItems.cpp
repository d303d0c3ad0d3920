/*
 * Keeps one menu on the holder widget, made of the given items followed by those of the nearest
 * enclosing window menu. Attached grids trigger a rebuild whenever a context menu is requested.
 */
#include "GridMenuItems.h"

#include "platform/ui/ToolBarStrip.h"

#include <QEvent>
#include <QMenu>
#include <QTableView>
#include <QVariant>

namespace korva::costing {

GridMenuItems::GridMenuItems(QWidget* holder, QList<QAction*> items)
    : QObject(holder)
    , m_holder(holder)
    , m_items(std::move(items))
    , m_menu(new QMenu(holder)) {
    m_holder->setContextMenuPolicy(Qt::CustomContextMenu);
    m_holder->setProperty(ui::WindowMenuProperty, QVariant::fromValue<QObject*>(m_menu));
    refresh();
}

void GridMenuItems::attach(QTableView* grid) {
    // The viewport is a widget of its own and receives the mouse's events, so both it and the grid
    // are watched.
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
}

bool GridMenuItems::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu)
        refresh();
    // The event is passed on, not consumed; the menu is rebuilt before the grid handles it.
    return QObject::eventFilter(watched, event);
}

void GridMenuItems::refresh() {
    // Clearing also deletes the separator the menu owns, so repeated refreshes do not pile up.
    m_menu->clear();
    m_menu->addActions(m_items);
    // The window's own items, which the holder's menu would otherwise hide from its grids.
    for (QWidget* parent = m_holder->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent->contextMenuPolicy() != Qt::CustomContextMenu)
            continue;
        if (const auto* windowMenu =
                qobject_cast<QMenu*>(parent->property(ui::WindowMenuProperty).value<QObject*>())) {
            m_menu->addSeparator();
            m_menu->addActions(windowMenu->actions());
        }
        break;
    }
}

} // namespace korva::costing
