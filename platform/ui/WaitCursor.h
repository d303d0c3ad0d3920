#pragma once

#include "UiExport.h"

#include <Qt>

namespace korva::ui {

//! Shows a busy mouse cursor for the lifetime of the object, over every window of the application,
//! and restores the previous one when it goes out of scope, also when an exception leaves the scope.
//! Wait cursors nest.
//! @code
//! const WaitCursor wait;
//! query.open();
//! @endcode
class KORVA_UI_EXPORT WaitCursor {
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~WaitCursor();

    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace korva::ui
