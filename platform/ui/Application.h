#pragma once

#include "UiExport.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace korva::ui {

//! The module's application object: one per loaded module, beside the host's QApplication. It owns
//! the module-wide windows and objects (they die with it), keeps the hidden main window that the
//! module's windows need once the host has handed over its session, and holds the exception handler
//! that guarded() calls when a handler of the module fails.
//!
//! Non-widget objects are owned as QObject children; windows, which cannot have a non-widget parent,
//! through adopt() or create().
//!
//! Constructing it also sets the module's formatting settings: the short date pattern "dd/MM/yyyy",
//! whose '/' stands for the workstation's own date separator.
class KORVA_UI_EXPORT Application : public QObject {
    Q_OBJECT

public:
    using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error)>;

    //! Throws std::logic_error when the module already has an application object.
    explicit Application(QObject* parent = nullptr);
    //! Destroys the adopted windows, the latest first, then the hidden main window.
    ~Application() override;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    //! The module's application object, or nullptr when none exists.
    static Application* current();

    //! The hidden main window, created on the first call; the same window afterwards. Module windows
    //! are not made its children: to Qt a window with a parent window is a secondary one, and an
    //! application whose visible windows are all secondary ends when a dialog over them closes.
    QWidget* ensureMainWindow();
    //! The hidden main window, or nullptr before ensureMainWindow().
    QWidget* mainWindow() const { return m_mainWindow; }

    //! Takes ownership of a window: it is destroyed with the application object unless it is
    //! destroyed earlier. Returns the window.
    template <class W> W* adopt(W* window) {
        adoptWindow(window);
        return window;
    }
    //! Creates a window owned by the application object.
    template <class W, class... Args> W* create(Args&&... args) {
        return adopt(new W(std::forward<Args>(args)...));
    }
    //! The adopted windows still alive, in the order of adoption.
    std::vector<QWidget*> windows() const;

    //! Binds the exception event; an empty handler unbinds it.
    void setExceptionHandler(ExceptionHandler handler);
    bool hasExceptionHandler() const { return static_cast<bool>(m_handler); }
    //! Reports an error of the module's message handling: to the bound handler, or, with none bound,
    //! as an error message box with the exception's text. korva::db::Abort is ignored. Exceptions of
    //! the handler reach the caller (guarded() contains them).
    void handleException(QObject* sender, const std::exception& error);

    //! Lets the application handle the events pending at this moment, so that windows repaint before
    //! a long piece of work.
    static void processMessages();

private:
    void adoptWindow(QWidget* window);

    ExceptionHandler m_handler;
    QPointer<QWidget> m_mainWindow;
    std::vector<QPointer<QWidget>> m_windows;
};

} // namespace korva::ui
