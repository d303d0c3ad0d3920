/*
 * Keeps one handler for the whole process in a function-local static, built on first use.
 */
#include "ErrorRelay.h"

#include <QDebug>
#include <utility>

namespace korva::grid {

namespace {
ErrorRelay::Handler& installed() {
    static ErrorRelay::Handler handler;
    return handler;
}
} // namespace

void ErrorRelay::setHandler(Handler handler) {
    installed() = std::move(handler);
}

void ErrorRelay::report(std::exception_ptr error) {
    if (installed()) {
        installed()(error);
        return;
    }
    try {
        // An exception_ptr gives no direct access to its object, so it is rethrown to read what();
        // it must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("korva::grid: %s", e.what());
    } catch (...) {
        qWarning("korva::grid: unknown error");
    }
}

} // namespace korva::grid
