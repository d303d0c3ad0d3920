/*
 * Routes key presses to menu entries through an event filter on the watched controls. attach()
 * records an entry and watches its control; eventFilter() asks entryFor() for a match, triggers it
 * and stops the event, or lets the control have the key.
 */
#include "MenuKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace korva::search {

MenuKeys::MenuKeys(QWidget* dialog)
    : QObject(dialog)
    , m_dialog(dialog) {
    watch(dialog);
}

void MenuKeys::watch(QWidget* control) {
    control->removeEventFilter(this);
    control->installEventFilter(this);
}

void MenuKeys::attach(QWidget* control, QAction* entry) {
    m_menus[control] << entry;
    watch(control);
}

QAction* MenuKeys::entryFor(QWidget* focus, const QKeySequence& key) const {
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        for (QAction* entry : m_menus.value(w)) {
            // A disabled entry is passed over and the search goes on, so the same key can still
            // reach an entry further up.
            if (entry->isEnabled() && entry->shortcuts().contains(key))
                return entry;
        }
        if (w == m_dialog)
            break;
    }
    return nullptr;
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* const widget = qobject_cast<QWidget*>(watched);
    // The key reaches the control it was sent to first, then its parents as each passes it on.
    if (widget == nullptr)
        return QObject::eventFilter(watched, event);
    QWidget* const from = widget;
    const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
    QAction* const entry = entryFor(from, key);
    if (entry == nullptr) {
        // A swallowed key is consumed without any action; other unmatched keys go on to the
        // control.
        if (!m_swallowed.contains(key))
            return QObject::eventFilter(watched, event);
    } else {
        entry->trigger();
    }
    event->accept();
    return true;
}

} // namespace korva::search
