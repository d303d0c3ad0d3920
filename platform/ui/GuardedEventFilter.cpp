/*
 * Installs itself on the watched object and passes its events to the handler.
 */
#include "GuardedEventFilter.h"

#include "Guard.h"

#include <utility>

namespace korva::ui {

GuardedEventFilter::GuardedEventFilter(QObject* watched, Handler handler)
    : QObject(watched)
    , m_handler(std::move(handler)) {
    watched->installEventFilter(this);
}

bool GuardedEventFilter::eventFilter(QObject* watched, QEvent* event) {
    // Stays true when the handler throws before the assignment.
    bool consumed = true;
    guarded(watched, [&] { consumed = m_handler(watched, event); });
    return consumed;
}

} // namespace korva::ui
