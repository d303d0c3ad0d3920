#pragma once

#include "CloseAction.h"

#include <functional>

class QCloseEvent;
class QDialog;

namespace korva::framework {

//! How the record windows close: every way of closing (the close button, Esc, reject()) runs the
//! window's closing handler, which may keep the window open, hide it, minimize it or free it.
class CloseFlow {
public:
    using Handler = std::function<void(CloseAction& action)>;

    CloseFlow(QDialog& window, Handler formClose);

    //! From the window's reject(): closing goes through close() unless it is already under way.
    //! Returns true when the caller should go on with QDialog::reject().
    bool rejectShouldProceed() const { return m_closing; }
    //! From the window's closeEvent(); closeDefault runs QDialog::closeEvent.
    void handle(QCloseEvent* event, const std::function<void(QCloseEvent*)>& closeDefault);

private:
    QDialog& m_window;
    Handler m_formClose;
    bool m_closing = false;
};

} // namespace korva::framework
