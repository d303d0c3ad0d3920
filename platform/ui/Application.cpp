/*
 * Keeps one application object per module, reached through a static pointer that the constructor
 * sets and the destructor clears. Windows are held in guarded pointers, so one destroyed elsewhere
 * turns null and is neither listed nor deleted again. Errors go to the bound handler or, without
 * one, to a message box.
 */
#include "Application.h"

#include "MessageService.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FormatSettings.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <stdexcept>

namespace korva::ui {

namespace {
Application* s_current = nullptr;
}

Application::Application(QObject* parent)
    : QObject(parent) {
    // Throwing here leaves the first object registered, because the destructor does not run for an
    // object whose constructor threw.
    if (s_current)
        throw std::logic_error("korva::ui::Application: the module already has an application object");
    s_current = this;
    setObjectName(QStringLiteral("Application"));
    db::FormatSettings::instance().setShortDatePattern(QStringLiteral("dd/MM/yyyy"));
}

Application::~Application() {
    // Detach the list first: a window's destructor may destroy another adopted window.
    std::vector<QPointer<QWidget>> windows;
    windows.swap(m_windows);
    std::for_each(windows.rbegin(), windows.rend(),
                  [](const QPointer<QWidget>& window) { delete window.data(); });
    delete m_mainWindow.data();
    // Cleared last, so that the destructors of the windows above can still reach current().
    s_current = nullptr;
}

Application* Application::current() {
    return s_current;
}

QWidget* Application::ensureMainWindow() {
    // Also true when the window was destroyed elsewhere; a new one is then made.
    if (!m_mainWindow) {
        m_mainWindow = new QWidget;
        m_mainWindow->setObjectName(QStringLiteral("Application_MainWindow"));
    }
    return m_mainWindow;
}

std::vector<QWidget*> Application::windows() const {
    std::vector<QWidget*> alive;
    for (const QPointer<QWidget>& window : m_windows)
        if (window)
            alive.push_back(window);
    return alive;
}

void Application::adoptWindow(QWidget* window) {
    // Dropping the entries of dead windows keeps the list from growing with every short-lived
    // window.
    std::erase_if(m_windows, [](const QPointer<QWidget>& entry) { return entry.isNull(); });
    m_windows.emplace_back(window);
}

void Application::setExceptionHandler(ExceptionHandler handler) {
    m_handler = std::move(handler);
}

void Application::handleException(QObject* sender, const std::exception& error) {
    if (dynamic_cast<const db::Abort*>(&error))
        return;
    if (m_handler)
        m_handler(sender, error);
    else
        MessageService::instance().error(QString::fromUtf8(error.what()));
}

void Application::processMessages() {
    QCoreApplication::processEvents();
}

} // namespace korva::ui
