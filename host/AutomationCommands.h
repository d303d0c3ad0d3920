#pragma once

#include <QJsonObject>
#include <QString>

class QWidget;

namespace korva::host {

//! The commands of korva-host's automation channel, one line each, answered with one JSON object.
//! They let a test drive the real host process as a user would: input is posted to the event loop
//! as real mouse and key events (so that a nested modal loop handles it as user input), never by
//! calling slots, and a window blocked by a modal one refuses it. No command waits: a click that
//! opens a modal dialog is answered at once, and the dialog is then seen through "modal".
//!
//! | Line                          | Answer                                                        |
//! |-------------------------------|---------------------------------------------------------------|
//! | `windows`                     | `{"windows":[{"name","title","modal","active"}...]}` visible   |
//! | `modal`                       | `{"modal":NAME}`, empty when no modal window is open           |
//! | `child WINDOW CHILD`          | `{"text","enabled","visible"}` of a named control              |
//! | `click WINDOW CHILD`          | press and release of the left button at the control's centre   |
//! | `key WINDOW CHILD KEYS`       | press and release of a key sequence ("Return", "Alt+F")        |
//! | `close WINDOW`                | closes the window as its title bar's close button does         |
//!
//! Errors are answered `{"error":TEXT}`. WINDOW is the objectName of a visible top-level window.
class AutomationCommands {
public:
    //! Runs one command line; never throws.
    static QJsonObject run(const QString& line);

private:
    static QJsonObject windows();
    static QJsonObject modal();
    static QJsonObject child(const QString& window, const QString& name);
    static QJsonObject click(const QString& window, const QString& name);
    static QJsonObject key(const QString& window, const QString& name, const QString& keys);
    static QJsonObject close(const QString& window);

    //! The visible top-level window of that name, or nullptr.
    static QWidget* findWindow(const QString& name);
    //! The control for input: its window must not be blocked by a modal one. Sets error otherwise.
    static QWidget* inputTarget(const QString& window, const QString& name, QString& error);
};

} // namespace korva::host
