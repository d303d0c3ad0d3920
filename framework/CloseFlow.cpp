/*
 * Turns the action chosen by the window's closing handler into what happens to the close event.
 */
#include "CloseFlow.h"

#include "platform/ui/Guard.h"

#include <QCloseEvent>
#include <QDialog>

namespace korva::framework {

CloseFlow::CloseFlow(QDialog& window, Handler formClose)
    : m_window(window)
    , m_formClose(std::move(formClose)) {}

void CloseFlow::handle(QCloseEvent* event, const std::function<void(QCloseEvent*)>& closeDefault) {
    CloseAction action = CloseAction::Hide;
    bool handled = false;
    ui::guarded(&m_window, [&] {
        m_formClose(action);
        handled = true;
    });
    // The flag is set only after the handler returns, so a handler cut short by an exception keeps
    // the window open.
    if (!handled || action == CloseAction::None) {
        event->ignore();
        return;
    }
    if (action == CloseAction::Minimize) {
        event->ignore();
        m_window.showMinimized();
        return;
    }
    // QDialog::closeEvent calls reject() on a visible dialog; this flag lets that call through
    // instead of starting another close.
    m_closing = true;
    closeDefault(event);
    m_closing = false;
    if (action == CloseAction::Free && event->isAccepted())
        m_window.deleteLater();
}

} // namespace korva::framework
