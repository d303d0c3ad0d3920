/*
 * Pushes an override cursor on construction and pops it on destruction, using QGuiApplication's
 * cursor stack.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace korva::ui {

WaitCursor::WaitCursor(Qt::CursorShape shape) {
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace korva::ui
