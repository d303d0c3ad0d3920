#pragma once

#include "C_Global_Form5.h"

#include <QChar>

class QAction;
class QMenu;
class QToolButton;

namespace korva {

//! The base of the windows that show or print data without editing a record: the exit button, Esc
//! as its shortcut, and Enter moving to the next control (in a data grid: to the next column).
//!
//! Handlers are virtual: a descendant overrides one by the same name and calls the base one first.
//! FormCreate runs once, before the window is first shown (or when ensureCreated() is called, for a
//! descendant that needs it earlier); FormDestroy runs from the destructor of this class, so a
//! descendant with clean-up of its own does it in its own destructor.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* const B_Sair;
    QMenu* const PopupMenu3;
    QAction* const Sair1;

    //! Runs FormCreate unless it has run.
    void ensureCreated();

    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    //! The Enter navigation; Key is the typed character, set to the null character to swallow it.
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void FormDestroy(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_created = false;
};

} // namespace korva
