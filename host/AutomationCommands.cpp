/*
 * Splits a command line into words, picks the command by name and argument count, and answers from
 * the live widgets. The queries read widget state directly. The input commands first go through
 * inputTarget(), which finds the window, refuses it when a modal one blocks it, and finds the
 * control; they then only post work to the event loop. An "ok" therefore means that the input was
 * queued, not that the control has reacted to it.
 */
#include "AutomationCommands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QTextEdit>
#include <QWidget>

namespace korva::host {

namespace {

QJsonObject failure(const QString& text) {
    return QJsonObject{{QStringLiteral("error"), text}};
}

QJsonObject done() {
    return QJsonObject{{QStringLiteral("ok"), true}};
}

// The first matching class decides which text is read. A widget of none of these classes answers
// with its window title, which is empty unless one was set.
QString textOf(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->toPlainText();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return edit->toPlainText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return widget->windowTitle();
}

//! Whether input to window is blocked by the modal window open at the moment, as Qt blocks the
//! window system's input.
bool blockedByModal(const QWidget* window) {
    // Without a modal window nothing is blocked.
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // The walk goes on through parent windows, so the modal window itself and windows opened as
    // its children still take input. With dialog A modal over main window M, a window whose parent
    // is A reaches A and is free, while M runs out of parents and is blocked.
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == modal)
            return false;
    return true;
}

} // namespace

QJsonObject AutomationCommands::run(const QString& line) {
    // Every space separates, and runs of spaces count as one, so neither names nor key sequences
    // can contain a space.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return failure(QStringLiteral("empty command"));
    const QString& command = words.front();
    // The command word itself is not counted: "click Main Ok" has three words and meets arity(2),
    // while "click Main" matches no branch and gets the error at the end.
    const auto arity = [&](qsizetype n) { return words.size() == n + 1; };
    if (command == QLatin1String("windows") && arity(0))
        return windows();
    if (command == QLatin1String("modal") && arity(0))
        return modal();
    if (command == QLatin1String("child") && arity(2))
        return child(words[1], words[2]);
    if (command == QLatin1String("click") && arity(2))
        return click(words[1], words[2]);
    if (command == QLatin1String("key") && arity(3))
        return key(words[1], words[2], words[3]);
    if (command == QLatin1String("close") && arity(1))
        return close(words[1]);
    return failure(QStringLiteral("unknown command or wrong number of arguments: ") + command);
}

QJsonObject AutomationCommands::windows() {
    QJsonArray list;
    // "active" marks the current modal window, not the one with the focus; with no modal window
    // open it is false for every entry.
    const QWidget* active = QApplication::activeModalWidget();
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        list.append(QJsonObject{{QStringLiteral("name"), window->objectName()},
                                {QStringLiteral("title"), window->windowTitle()},
                                {QStringLiteral("modal"), window->isModal()},
                                {QStringLiteral("active"), window == active}});
    }
    return QJsonObject{{QStringLiteral("windows"), list}};
}

QJsonObject AutomationCommands::modal() {
    const QWidget* modal = QApplication::activeModalWidget();
    return QJsonObject{{QStringLiteral("modal"), modal ? modal->objectName() : QString()}};
}

QWidget* AutomationCommands::findWindow(const QString& name) {
    // Hidden windows are passed over, so one that was closed but not destroyed does not hide a
    // visible one of the same name. Among several visible ones, the first that Qt lists is taken.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == name)
            return window;
    return nullptr;
}

QJsonObject AutomationCommands::child(const QString& window, const QString& name) {
    const QWidget* top = findWindow(window);
    if (!top)
        return failure(QStringLiteral("no visible window ") + window);
    // The search covers all levels below the window, but not the window itself. Hidden controls
    // are found too and reported with "visible" false, and a modal window does not prevent
    // reading.
    const auto* widget = top->findChild<QWidget*>(name);
    if (!widget)
        return failure(QStringLiteral("no control ") + name + QStringLiteral(" in ") + window);
    return QJsonObject{{QStringLiteral("text"), textOf(widget)},
                       {QStringLiteral("enabled"), widget->isEnabled()},
                       {QStringLiteral("visible"), widget->isVisible()}};
}

QWidget* AutomationCommands::inputTarget(const QString& window, const QString& name, QString& error) {
    QWidget* top = findWindow(window);
    if (!top) {
        error = QStringLiteral("no visible window ") + window;
        return nullptr;
    }
    if (blockedByModal(top)) {
        // blockedByModal() returns true only when there is an active modal window, so the pointer
        // used here is not null.
        error = window + QStringLiteral(" is blocked by the modal window ") +
                QApplication::activeModalWidget()->objectName();
        return nullptr;
    }
    // The window's own name stands for the window, which is how close() gets its target and how
    // keys can be sent to the window itself.
    QWidget* widget = name == window ? top : top->findChild<QWidget*>(name);
    if (!widget || !widget->isVisible()) {
        error = QStringLiteral("no visible control ") + name + QStringLiteral(" in ") + window;
        return nullptr;
    }
    return widget;
}

QJsonObject AutomationCommands::click(const QString& window, const QString& name) {
    QString error;
    QWidget* widget = inputTarget(window, name, error);
    if (!widget)
        return failure(error);
    // The floating-point rectangle gives the true middle: a control of 80 by 25 is clicked at (40,
    // 12.5).
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A mouse event reports the buttons held after it: the left one after the press, none
        // after the release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        // The event queue takes ownership of the event, which must therefore come from new, and
        // drops it if the widget is destroyed first.
        QCoreApplication::postEvent(widget, new QMouseEvent(type, centre, centre, global, Qt::LeftButton,
                                                            held, Qt::NoModifier,
                                                            QPointingDevice::primaryPointingDevice()));
    }
    return done();
}

QJsonObject AutomationCommands::key(const QString& window, const QString& name, const QString& keys) {
    QString error;
    QWidget* widget = inputTarget(window, name, error);
    if (!widget)
        return failure(error);
    // The portable format does not depend on the user's language, so the same command works under
    // any translation.
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return failure(QStringLiteral("not a key sequence: ") + keys);
    // A sequence can hold several combinations: "Ctrl+K,Ctrl+B" posts press and release of K, then
    // of B, with Ctrl as a modifier of each event and no event for Ctrl itself. The events go to
    // the named control whether or not it has the focus.
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        const int code = static_cast<int>(combination.key());
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(widget, new QKeyEvent(type, code, combination.keyboardModifiers()));
    }
    return done();
}

QJsonObject AutomationCommands::close(const QString& window) {
    QString error;
    // Passing the name twice selects the window itself and applies the same modal check as for
    // clicks and keys.
    QWidget* top = inputTarget(window, window, error);
    if (!top)
        return failure(error);
    // Posted, as the window system's close request is: the window's close handlers run later, in
    // whatever event loop is running then.
    QMetaObject::invokeMethod(top, &QWidget::close, Qt::QueuedConnection);
    return done();
}

} // namespace korva::host
