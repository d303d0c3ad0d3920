#pragma once

#include "CloseAction.h"
#include "CloseFlow.h"
#include "platform/ui/ToolBarStrip.h"

#include <QChar>
#include <QDialog>
#include <functional>
#include <new>

class QAction;
class QFrame;
class QKeyEvent;
class QToolButton;
class QVBoxLayout;

namespace korva::framework {

//! The life of every base window of the module (TF_Global_Form5, TF_EntryGrid5, TF_DetailGrid5):
//! the main column with the white tool-bar strip at its top, creation on first use, the show,
//! close and destroy handlers, and the binding of tool-bar buttons and menu items to handlers.
//! It is no window design of its own; the three windows above keep their design apart.
//!
//! The handlers run in this order, each through korva::ui::guarded:
//! - FormCreate once, before the window is first shown or when ensureCreated() is called;
//! - FormShow each time the window is shown (unless the show handler is detached);
//! - FormClose on every way of closing (close button, Esc, reject()); its action may keep the
//!   window open, hide it (the default), minimize it or free it;
//! - FormDestroy once, when the window is deleted (delete, a smart pointer, its owner's
//!   destruction, deleteLater or a close that frees it), before any destructor runs, so that a
//!   descendant's override runs with the whole window still there.
//!
//! FormDestroy runs from this class's operator delete, which C++ calls instead of the destructor
//! for an object made with new; a window declared as a local variable or a member is never deleted
//! and never runs it. The module makes every window with new.
class BaseForm : public QDialog {
    Q_OBJECT

    // First, as the public members below are taken from them.
    QVBoxLayout* const m_layout;
    QFrame* const m_stripHolder;
    const ui::ToolBarStrip m_strip;

public:
    //! Makes the panel that holds the tool-bar strip, a child of the window; see the constructor.
    using StripHolder = QFrame* (*)(QWidget* window);

    ~BaseForm() override;

    //! Runs FormDestroy, then destroys and frees the window.
    static void operator delete(BaseForm* window, std::destroying_delete_t);

    QFrame* const Panel_ToolBar;
    QFrame* const Panel_TopToolBar;
    QFrame* const ToolBar1;
    QFrame* const Bevel_Panel;

    //! The window's layout: the tool-bar strip first, the descendant's content after it.
    QVBoxLayout* windowLayout() const { return m_layout; }
    const ui::ToolBarStrip& toolBar() const { return m_strip; }

    //! Runs FormCreate unless it has run.
    void ensureCreated();
    //! Whether showing the window runs FormShow.
    bool isShowHandlerAttached() const { return m_showHandlerAttached; }

    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormClose(QObject* Sender, CloseAction& Action);
    virtual void FormDestroy(QObject* Sender);
    //! Key is the typed character; set it to the null character to swallow the key.
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    //! The exit command of a window that has one (see bindExit): the button closes the window (the
    //! normal close request, so a modal window returns from its modal loop); the context-menu item
    //! performs a click on the button, so that its shortcut does whatever the exit button's handler
    //! does in the descendant.
    virtual void B_SairClick(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);

    void setVisible(bool visible) override;
    void reject() override;

protected:
    //! With a strip holder the strip goes into the panel it makes, and that panel into the column;
    //! without one the strip goes straight into the column.
    explicit BaseForm(QWidget* parent, StripHolder makeHolder = nullptr);

    //! The panel that holds the strip, when the constructor was given a maker of one.
    QFrame* stripHolder() const { return m_stripHolder; }
    void setShowHandlerAttached(bool attached) { m_showHandlerAttached = attached; }
    //! Key preview on: the window sees each key press before its focused control, and an Enter goes
    //! to FormKeyPress.
    void previewKeys();
    //! Offers an Enter to FormKeyPress; true when the handler swallowed it.
    bool offerKey(const QKeyEvent& event);

    //! Binds the window's exit button and its context-menu item to B_SairClick and Sair1Click.
    void bindExit(QToolButton* exitButton, QAction* exitItem);
    //! Runs the handler, through the guard, each time the button is clicked; the handler gets the
    //! button as its sender.
    template <class W> void bind(QToolButton* button, void (W::*handler)(QObject*)) {
        bindHandler(button, handlerOf(handler));
    }
    //! A tool-bar command and its context-menu item: each runs its own handler (the item's, in the
    //! base windows, clicks the button), through the guard, with the button or item as its sender.
    template <class W>
    void bindCommand(QToolButton* button, void (W::*onClick)(QObject*), QAction* item,
                     void (W::*onChoose)(QObject*)) {
        bindHandler(button, handlerOf(onClick));
        bindHandler(item, handlerOf(onChoose));
    }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = std::function<void(QObject* sender)>;
    template <class W> Handler handlerOf(void (W::*handler)(QObject*)) {
        W* const window = static_cast<W*>(this);
        return [window, handler](QObject* sender) { (window->*handler)(sender); };
    }
    void bindHandler(QToolButton* button, Handler handler);
    void bindHandler(QAction* item, Handler handler);

    CloseFlow m_closeFlow{*this, [this](CloseAction& action) { FormClose(this, action); }};
    bool m_created = false;
    bool m_showHandlerAttached = true;
    QToolButton* m_exitButton = nullptr;
};

} // namespace korva::framework
