/*
 * While the object lives, an application-wide event filter counts the named window's paint events,
 * and settle repaints only if that count is still zero.
 */
#include "WindowPaints.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace korva::bench {

WindowPaints::WindowPaints(QString windowName)
    : m_windowName(std::move(windowName)) {
    qApp->installEventFilter(this);
}

WindowPaints::~WindowPaints() {
    qApp->removeEventFilter(this);
}

void WindowPaints::settle(QWidget& window) const {
    QApplication::processEvents();
    if (m_count == 0)
        window.repaint();
}

bool WindowPaints::eventFilter(QObject* target, QEvent* event) {
    if (event->type() == QEvent::Paint && target->isWidgetType() &&
        static_cast<QWidget*>(target)->window()->objectName() == m_windowName)
        ++m_count;
    // Returning false passes the event on; true would keep the widget from painting.
    return false;
}

} // namespace korva::bench
