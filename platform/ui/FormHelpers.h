#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <utility>

namespace korva::ui {

//! The object with its design name set, for building components in a member initializer list:
//! @code
//! , PopupMenu1(named(new QMenu(this), QStringLiteral("PopupMenu1")))
//! @endcode
template <class T> T* named(T* object, const QString& name) {
    object->setObjectName(name);
    return object;
}

template <class T> T* named(T* object, const char* name) {
    return named(object, QString::fromLatin1(name));
}

//! Runs a step that tidies up on an error path (a cancel, a refresh) without letting its own failure
//! replace the error that is on its way to the user: that failure is only logged, under context.
template <class F> void keepingFirstError(const char* context, F&& step) noexcept {
    try {
        std::forward<F>(step)();
    } catch (const std::exception& error) {
        qWarning("korva: %s: after a failure: %s", context, error.what());
    } catch (...) {
        qWarning("korva: %s: after a failure: unknown error", context);
    }
}

} // namespace korva::ui
