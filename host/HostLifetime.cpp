/*
 * Ends the application by watching its events: a filter on the application object sees windows
 * show and hide, and once windowsOpened() has been called, the hide that leaves no user window
 * visible leads to an exit request with code 0. The request is kept in members, because
 * QCoreApplication::exit() has no effect on a loop that has not started. The QApplication must
 * exist before the object is built and outlive it.
 */
#include "HostLifetime.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace korva::host {

namespace {
bool isUserWindow(const QWidget* widget) {
    // Popups and tool tips carry the Qt::Window bit too, so the type is compared whole, not tested
    // as a flag.
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}
} // namespace

HostLifetime::HostLifetime(QObject* parent)
    : QObject(parent) {
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(this);
}

HostLifetime::~HostLifetime() {
    qApp->removeEventFilter(this);
}

void HostLifetime::windowsOpened() {
    m_watching = true;
    checkWindows();
}

void HostLifetime::requestExit(int code) {
    if (m_exitRequested)
        return;
    m_exitRequested = true;
    m_exitCode = code;
    // Ends the event loop when it runs; before it runs, exec() sees the request.
    QCoreApplication::exit(code);
}

int HostLifetime::exec() {
    if (m_exitRequested)
        return m_exitCode;
    const int code = QApplication::exec();
    // The stored code wins: after requestExit(3), a later quit() that makes the loop return 0
    // still gives 3.
    return m_exitRequested ? m_exitCode : code;
}

bool HostLifetime::anyWindowVisible() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* window) { return window->isVisible() && isUserWindow(window); });
}

bool HostLifetime::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    if (event->type() == QEvent::Show && !m_windowShown && isUserWindow(widget)) {
        // Set before the signal, so that a slot that shows another window does not emit it again.
        m_windowShown = true;
        emit firstWindowShown();
    } else if (event->type() == QEvent::Hide && m_watching && !m_checkPending && widget->isWindow()) {
        // Checked once the hiding is over: a window that closes and opens another in the same
        // handler leaves one visible.
        m_checkPending = true;
        QTimer::singleShot(0, this, [this] {
            m_checkPending = false;
            checkWindows();
        });
    }
    return false;
}

void HostLifetime::checkWindows() {
    if (m_watching && !anyWindowVisible())
        requestExit(0);
}

} // namespace korva::host
