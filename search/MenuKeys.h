#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace korva::search {

//! The lookup dialogs' key handling: a key is looked up first in the menu of the control that has
//! the focus, then in the menus of its parent controls, then in the dialog's own menu; the first
//! entry whose shortcut matches acts, even when its button is disabled. Qt's own shortcuts cannot
//! express this order (one key on two menus is ambiguous to them).
class MenuKeys : public QObject {
    Q_OBJECT
public:
    explicit MenuKeys(QWidget* dialog);

    //! Attaches a menu entry to a control (or the dialog itself).
    void attach(QWidget* control, QAction* entry);
    //! Watches the keys of a control of the dialog; attach() does it for the controls it is given.
    void watch(QWidget* control);
    //! Keys that no menu takes and that the dialog must not see either (Esc in a dialog whose menu
    //! does not cover every control).
    void swallowUnmatched(const QKeySequence& key) { m_swallowed << key; }

    //! The entry the key reaches from the control; nullptr when none does.
    QAction* entryFor(QWidget* focus, const QKeySequence& key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_dialog;
    QHash<QWidget*, QList<QAction*>> m_menus;
    QList<QKeySequence> m_swallowed;
};

} // namespace korva::search
