#pragma once

#include <QChar>

class QKeyEvent;
class QWidget;

namespace korva::framework {

//! Enter as the module's windows understand it: it moves to the next control in tab order instead of
//! reaching the focused control, and in a data grid it steps the focused column (wrapping from the
//! last to the first) while the grid still receives the key.
class EnterNavigation {
public:
    static constexpr char16_t Enter = 13;

    enum class MultiLine {
        KeepsEnter,   //!< a multi-line text box receives Enter and starts a new line
        MovesFocusOn, //!< a multi-line text box is left like any other control
    };

    //! The key character a handler sees: 13 for Enter and Return, 27 for Esc, else the typed text's
    //! first character; a null character for keys that type nothing.
    static QChar keyChar(const QKeyEvent& event);

    //! Handles the key for the focused control. Returns true when the window must move the focus to
    //! the next control; the key is then set to the null character so the control never sees it.
    static bool handle(QWidget* focused, QChar& key, MultiLine multiLine);

    static bool isDataGrid(const QWidget* widget);
    static bool isMultiLineText(const QWidget* widget);
};

} // namespace korva::framework
