#pragma once

#include <QFlags>

namespace korva::ui {

//! What a message box says: it selects the icon.
enum class MessageKind { Warning, Information, Error, Question };

//! The button that answered a message box. The numbers are the module's modal results, which
//! callers compare against (6 deletes, 7 discards, 2 keeps the window open).
enum class MessageResult : int { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

//! The buttons a message box offers.
enum class MessageButton : unsigned { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

//! The button that gives \a result, or no button for MessageResult::None.
constexpr MessageButtons buttonFor(MessageResult result) {
    switch (result) {
    case MessageResult::Ok:
        return MessageButton::Ok;
    case MessageResult::Cancel:
        return MessageButton::Cancel;
    case MessageResult::Yes:
        return MessageButton::Yes;
    case MessageResult::No:
        return MessageButton::No;
    case MessageResult::None:
        break;
    }
    return {};
}

} // namespace korva::ui
