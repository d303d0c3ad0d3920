/*
 * Walks a window's object tree once, stores each lockable control with its present state, and
 * locks it through the same lock() that a repeated apply() uses. The stored entries are the only
 * way back: release() writes their states to the controls and then empties the list. Entries hold
 * guarded pointers, so a control destroyed in between is skipped.
 */
#include "ReadOnlyLock.h"

#include "platform/grid/TableView.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

namespace korva::framework {

namespace {

// A QMenu is the parent of the action that opens it, but also of items created through its
// addAction(), so the parent alone does not tell them apart; the comparison with menuAction()
// does.
bool isMenuOwnAction(const QAction* action) {
    const auto* menu = qobject_cast<const QMenu*>(action->parent());
    return menu && menu->menuAction() == action;
}

} // namespace

void ReadOnlyLock::lock(const Entry& entry) {
    if (!entry.object)
        return;
    switch (entry.kind) {
    case Kind::SpeedButton:
        static_cast<QToolButton*>(entry.object.data())->setEnabled(false);
        break;
    case Kind::MenuItem:
        static_cast<QAction*>(entry.object.data())->setEnabled(false);
        break;
    case Kind::DataGrid:
        static_cast<grid::TableView*>(entry.object.data())
            ->setEditTriggers(QAbstractItemView::NoEditTriggers);
        break;
    }
}

void ReadOnlyLock::apply(QObject* window, const std::vector<const QObject*>& exclusions,
                         bool showHandlerAttached) {
    // Recording again would store the locked states as the original ones, and release() would then
    // leave the controls disabled. The arguments of a repeated call are not used.
    if (m_recorded) {
        std::for_each(m_entries.begin(), m_entries.end(), &ReadOnlyLock::lock);
        return;
    }
    m_showHandlerAttached = showHandlerAttached;
    m_recorded = true;
    const auto excluded = [&](const QObject* object) {
        return std::find(exclusions.begin(), exclusions.end(), object) != exclusions.end();
    };
    for (QObject* object : window->findChildren<QObject*>()) {
        if (excluded(object))
            continue;
        const QMetaObject* const type = object->metaObject();
        Entry entry{object, Kind::SpeedButton, true, {}};
        // Comparing meta-objects instead of using qobject_cast is what keeps derived classes out.
        // The kind set here also decides the static_cast in lock() and release(), so the two must
        // stay in step.
        if (type == &QToolButton::staticMetaObject) {
            entry.enabled = static_cast<QToolButton*>(object)->isEnabled();
        } else if (type == &QAction::staticMetaObject) {
            const auto* action = static_cast<QAction*>(object);
            // Skipping the menu's own action keeps the submenu itself open to the user while its
            // named items are disabled.
            if (action->objectName().isEmpty() || isMenuOwnAction(action))
                continue;
            entry.kind = Kind::MenuItem;
            entry.enabled = action->isEnabled();
        } else if (type == &grid::TableView::staticMetaObject) {
            entry.kind = Kind::DataGrid;
            entry.editTriggers = static_cast<grid::TableView*>(object)->editTriggers();
        } else {
            continue;
        }
        // Must follow the reading of the state above, or the entry would record the locked state.
        lock(entry);
        m_entries.push_back(entry);
    }
}

void ReadOnlyLock::release() {
    for (const Entry& entry : m_entries) {
        if (!entry.object)
            continue;
        switch (entry.kind) {
        case Kind::SpeedButton:
            static_cast<QToolButton*>(entry.object.data())->setEnabled(entry.enabled);
            break;
        case Kind::MenuItem:
            static_cast<QAction*>(entry.object.data())->setEnabled(entry.enabled);
            break;
        case Kind::DataGrid:
            static_cast<grid::TableView*>(entry.object.data())->setEditTriggers(entry.editTriggers);
            break;
        }
    }
    m_entries.clear();
    m_recorded = false;
    // Back to its initial value, so showHandlerWasAttached() answers true while no lock is
    // recorded.
    m_showHandlerAttached = true;
}

} // namespace korva::framework
