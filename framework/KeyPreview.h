#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace korva::framework {

//! Lets a window see each key press before its focused control does. The handler runs through
//! korva::ui::guarded and returns true when it consumed the key; a handler that fails consumes it.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QKeyEvent& event)>;

    //! Watches the key presses aimed at the window's controls (or at the window when none has the
    //! focus) for the lifetime of this object, a child of the window.
    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
};

} // namespace korva::framework
