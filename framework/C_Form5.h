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
//! descendant that needs it earlier); FormDestroy runs once when the window is deleted, before any
//! destructor, so a descendant's own FormDestroy runs too (framework::BaseForm).
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* const B_Sair;
    QMenu* const PopupMenu3;
    QAction* const Sair1;

    //! FormShow and FormDestroy have no behaviour of their own (framework::BaseForm's).
    void FormCreate(QObject* Sender) override;
    //! The Enter navigation; Key is the typed character, set to the null character to swallow it.
    void FormKeyPress(QObject* Sender, QChar& Key) override;
};

} // namespace korva
