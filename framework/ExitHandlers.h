#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace korva::framework {

//! The exit handlers of a window's edit boxes: each runs when its box loses the focus to another
//! control of the shown window (through korva::ui::guarded; not when the window closes or another
//! application becomes active), and a save can detach one, leave the box without it, run it itself, so an
//! error rejects the value and stops the save, and attach it again.
class ExitHandlers {
public:
    using Handler = std::function<void(QObject* sender)>;

    ExitHandlers() = default;
    //! Removes the focus watchers, so that a control destroyed after its window's handlers never
    //! reaches them.
    ~ExitHandlers();
    ExitHandlers(const ExitHandlers&) = delete;
    ExitHandlers& operator=(const ExitHandlers&) = delete;

    //! Binds or replaces the control's exit handler.
    void bind(QWidget* control, Handler handler);
    //! The control's handler, if it has one.
    Handler handlerOf(const QWidget* control) const;
    //! Stops the handler from running on focus loss until attach().
    void detach(const QWidget* control);
    void attach(const QWidget* control);

private:
    struct Entry {
        QPointer<QWidget> control;
        Handler handler;
        bool attached = true;
        QPointer<QObject> watcher;
    };
    Entry* find(const QWidget* control);
    const Entry* find(const QWidget* control) const;

    std::vector<Entry> m_entries;
};

} // namespace korva::framework
