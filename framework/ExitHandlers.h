#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace korva::framework {

//! The exit handlers of a window's edit boxes: each runs when its box loses the focus (through
//! korva::ui::guarded), and a save can detach one, leave the box without it, run it itself, so an
//! error rejects the value and stops the save, and attach it again.
class ExitHandlers {
public:
    using Handler = std::function<void(QObject* sender)>;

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
    };
    Entry* find(const QWidget* control);
    const Entry* find(const QWidget* control) const;

    std::vector<Entry> m_entries;
};

} // namespace korva::framework
