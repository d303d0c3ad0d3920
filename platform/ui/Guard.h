#pragma once

#include "UiExport.h"

#include <QObject>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace korva::ui {

namespace detail {

//! Hands the exception in flight to the module's application object (see guarded()). Never throws.
KORVA_UI_EXPORT void reportCurrentException(QObject* sender) noexcept;

template <class F, class Tuple, class Indices> struct InvocableWithPrefix;

template <class F, class Tuple, std::size_t... I>
struct InvocableWithPrefix<F, Tuple, std::index_sequence<I...>>
    : std::is_invocable<F&, std::tuple_element_t<I, Tuple>...> {};

template <class F, class Tuple, std::size_t... I>
void invokeWithPrefix(F& function, Tuple& arguments, std::index_sequence<I...>) {
    std::invoke(function, std::get<I>(arguments)...);
}

//! Calls the function with as many of the leading arguments as it accepts, the way a Qt connection
//! lets a slot ignore trailing signal arguments.
template <std::size_t N, class F, class Tuple> void invokeWithLongestPrefix(F& function, Tuple& arguments) {
    if constexpr (InvocableWithPrefix<F, Tuple, std::make_index_sequence<N>>::value) {
        invokeWithPrefix(function, arguments, std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the slot cannot be called with the signal's arguments");
        if constexpr (N > 0)
            invokeWithLongestPrefix<N - 1>(function, arguments);
    }
}

} // namespace detail

//! Runs module code on behalf of a signal or an event and keeps every exception out of Qt's event
//! loop. An exception goes to the exception handler of the module's Application (the error dialog),
//! with \a sender as the object whose handler failed; korva::db::Abort ends the action silently; an
//! exception thrown while the handler itself runs is logged with qWarning and dropped.
//!
//! Every slot and event handler of the module runs its body through here, directly or through
//! connectGuarded() and GuardedEventFilter:
//! @code
//! void TF_ApuracaoCusteio::showEvent(QShowEvent* event) {
//!     QWidget::showEvent(event);
//!     korva::ui::guarded(this, [this] { FormShow(this); });
//! }
//! @endcode
template <class F> void guarded(QObject* sender, F&& body) noexcept {
    try {
        std::invoke(std::forward<F>(body));
    } catch (...) {
        detail::reportCurrentException(sender);
    }
}

//! connect() whose slot runs through guarded(), with the signal's sender as the sender. The slot may
//! take fewer arguments than the signal, as with connect(). \a context ends the connection when it
//! is destroyed.
//! @code
//! connectGuarded(B_Novo, &QPushButton::clicked, this, [this] { B_NovoClick(B_Novo); });
//! @endcode
template <class Sender, class Signal, class Slot>
requires(!std::is_member_function_pointer_v<std::decay_t<Slot>>) QMetaObject::Connection
    connectGuarded(Sender* sender, Signal signal, const QObject* context, Slot&& slot,
                   Qt::ConnectionType type = Qt::AutoConnection) {
    QObject* const origin = sender;
    return QObject::connect(
        sender, signal, context,
        [origin, function = std::forward<Slot>(slot)](auto&&... arguments) mutable {
            guarded(origin, [&] {
                auto tied = std::tie(arguments...);
                detail::invokeWithLongestPrefix<sizeof...(arguments)>(function, tied);
            });
        },
        type);
}

//! connectGuarded() to a member function of \a receiver.
//! @code
//! connectGuarded(B_Sair, &QPushButton::clicked, this, &TF_Single_Form5::B_SairClick);
//! @endcode
template <class Sender, class Signal, class Receiver, class Method>
requires std::is_member_function_pointer_v<Method> QMetaObject::Connection
connectGuarded(Sender* sender, Signal signal, Receiver* receiver, Method method,
               Qt::ConnectionType type = Qt::AutoConnection) {
    return connectGuarded(
        sender, signal, receiver,
        [receiver, method](auto&&... arguments)
            -> decltype(std::invoke(method, receiver, std::forward<decltype(arguments)>(arguments)...)) {
            return std::invoke(method, receiver, std::forward<decltype(arguments)>(arguments)...);
        },
        type);
}

} // namespace korva::ui
