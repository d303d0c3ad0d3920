/*
 * Runs a handler when the focus really leaves a control, using one event filter per bound control.
 * The filter looks its entry up at each focus loss, so rebinding, detaching and attaching take
 * effect without touching the filter.
 */
#include "ExitHandlers.h"

#include "platform/ui/GuardedEventFilter.h"

#include <QFocusEvent>
#include <QWidget>
#include <algorithm>

namespace korva::framework {

ExitHandlers::Entry* ExitHandlers::find(const QWidget* control) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [control](const Entry& entry) { return entry.control == control; });
    return it == m_entries.end() ? nullptr : &*it;
}

const ExitHandlers::Entry* ExitHandlers::find(const QWidget* control) const {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [control](const Entry& entry) { return entry.control == control; });
    return it == m_entries.end() ? nullptr : &*it;
}

// The filters capture this, so they must not outlive the object.
ExitHandlers::~ExitHandlers() {
    for (const Entry& entry : m_entries)
        delete entry.watcher.data();
}

// Binding a control again swaps only the handler: no second filter is added, and a detached
// control stays detached.
void ExitHandlers::bind(QWidget* control, Handler handler) {
    std::erase_if(m_entries, [](const Entry& entry) { return entry.control.isNull(); });
    if (Entry* entry = find(control)) {
        entry->handler = std::move(handler);
        return;
    }
    auto* watcher = new korva::ui::GuardedEventFilter(control, [this](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup is not an exit, nor is a focus loss while
        // the window is hidden.
        if (!static_cast<QWidget*>(watched)->window()->isVisible() || reason == Qt::ActiveWindowFocusReason ||
            reason == Qt::PopupFocusReason)
            return false;
        const Entry* entry = find(static_cast<QWidget*>(watched));
        if (entry && entry->attached && entry->handler) {
            // Running a copy keeps the callable alive if bind replaces the stored one or moves the
            // entries meanwhile.
            const Handler run = entry->handler; // the handler may rebind itself
            run(watched);
        }
        return false;
    });
    m_entries.push_back(Entry{control, std::move(handler), true, watcher});
}

ExitHandlers::Handler ExitHandlers::handlerOf(const QWidget* control) const {
    const Entry* entry = find(control);
    return entry ? entry->handler : Handler();
}

void ExitHandlers::detach(const QWidget* control) {
    if (Entry* entry = find(control))
        entry->attached = false;
}

void ExitHandlers::attach(const QWidget* control) {
    if (Entry* entry = find(control))
        entry->attached = true;
}

} // namespace korva::framework
