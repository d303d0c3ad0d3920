#pragma once

#include "GridExport.h"

#include <exception>
#include <functional>

namespace korva::grid {

//! Keeps exceptions out of Qt's event loop: the grid's handlers of user actions (choosing in a
//! lookup, typing a date, moving the current row) run through guard(), which hands any exception
//! to the application's handler. Without a handler the error is logged.
class KORVA_GRID_EXPORT ErrorRelay {
public:
    using Handler = std::function<void(std::exception_ptr)>;

    static void setHandler(Handler handler);
    static void report(std::exception_ptr error);

    template <typename Action> static void guard(Action&& action) {
        try {
            action();
        } catch (...) {
            report(std::current_exception());
        }
    }
};

} // namespace korva::grid
