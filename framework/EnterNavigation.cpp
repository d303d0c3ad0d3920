/*
 * Translates key events into characters and decides whether Enter moves the focus, steps a grid
 * column or stays with the control. The caller moves the focus itself when handle returns true.
 */
#include "EnterNavigation.h"

#include "platform/grid/TableView.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace korva::framework {

QChar EnterNavigation::keyChar(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return QChar(Enter);
    if (event.key() == Qt::Key_Escape)
        return QChar(27);
    const QString text = event.text();
    return text.isEmpty() ? QChar() : text.front();
}

bool EnterNavigation::isDataGrid(const QWidget* widget) {
    return qobject_cast<const grid::TableView*>(widget) != nullptr;
}

bool EnterNavigation::isMultiLineText(const QWidget* widget) {
    return qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

bool EnterNavigation::handle(QWidget* focused, QChar& key, MultiLine multiLine) {
    if (key != QChar(Enter))
        return false;
    // The column moves here, yet false is returned and key stays 13, so the grid still receives
    // Enter.
    if (auto* grid = qobject_cast<grid::TableView*>(focused)) {
        grid->focusNextColumn(true);
        return false;
    }
    // With MovesFocusOn this test is skipped, and a text box loses Enter like other controls.
    if (multiLine == MultiLine::KeepsEnter && isMultiLineText(focused))
        return false;
    key = QChar();
    return true;
}

} // namespace korva::framework
