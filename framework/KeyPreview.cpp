#include "KeyPreview.h"

#include "platform/ui/Guard.h"

#include <QApplication>
#include <QKeyEvent>

namespace korva::framework {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window)
    , m_window(window)
    , m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !m_window)
        return false;
    auto* const widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window)
        return false;
    // A key press travels from the focused control up through its parents; the window previews it
    // once, where it starts.
    QWidget* const focused = QApplication::focusWidget();
    if (focused ? widget != focused : widget != m_window.data())
        return false;
    bool consumed = true;
    korva::ui::guarded(m_window, [&] { consumed = m_handler(*static_cast<QKeyEvent*>(event)); });
    return consumed;
}

} // namespace korva::framework
