#pragma once

#include "UiExport.h"

#include <QObject>
#include <functional>

class QEvent;

namespace korva::ui {

//! Runs an event handler for another object through guarded(): the way a window hooks events of a
//! component it does not subclass (a grid's key presses, an edit's focus-out). The filter is a child
//! of the watched object and dies with it.
//! @code
//! new GuardedEventFilter(grid, [this](QObject*, QEvent* event) {
//!     return event->type() == QEvent::KeyPress && gridKeyPress(static_cast<QKeyEvent*>(event));
//! });
//! @endcode
class KORVA_UI_EXPORT GuardedEventFilter : public QObject {
    Q_OBJECT

public:
    //! Returns true when the handler consumed the event, as QObject::eventFilter() does.
    using Handler = std::function<bool(QObject* watched, QEvent* event)>;

    GuardedEventFilter(QObject* watched, Handler handler);

protected:
    //! An event whose handler failed counts as consumed: the handler has not done its part, so the
    //! component must not go on with the event as if it had.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};

} // namespace korva::ui
