#pragma once

#include "BaseForm.h"
#include "ExitHandlers.h"
#include "ReadOnlyLock.h"
#include "platform/ui/LanguageTable.h"
#include "platform/ui/ToolBarStrip.h"
#include "statements/UserRights.h"

#include <QPointer>
#include <QToolButton>
#include <functional>

class QAction;
class QMenu;

namespace korva::db {
class Query;
}

namespace korva::grid {
class TableView;
}

namespace korva {

//! The base of the windows that show one record of a list window's query for creation, change or
//! viewing, and of the deletion of that record. The list hands over its own MainTable by reference
//! and this window edits that very query, so the list sees every change at once.
//!
//! It owns the four ways of opening a record, the save and delete sequences in the session's
//! transaction (joining one already in progress), the question about unsaved changes on closing,
//! the read-only lock for a user without the update right, and the hand-over of the focused edit
//! box's pending input (and its exit handler, see bindExitHandler) before a save.
//!
//! Handlers are virtual: a descendant overrides one by the same name and calls the base one first.
//! FormCreate runs once, before the first opening operation or showing (ensureCreated()); FormDestroy
//! once when the window is deleted, before any destructor (framework::BaseForm).
class TF_DetailGrid5 : public framework::BaseForm {
    Q_OBJECT

public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);
    ~TF_DetailGrid5() override;

    QFrame* const Template_Separator1;
    QToolButton* const B_Novo;
    QToolButton* const B_Grava;
    QFrame* const Template_Separator2;
    QToolButton* const B_Sair;

    QMenu* const PopupMenu1;
    QAction* const Novo1;
    QAction* const Grava1;
    QAction* const N1;
    QAction* const Sair1;
    //! Not attached in the base; available to a descendant.
    QMenu* const PopupMenu2;
    QAction* const Adiciona1;
    QAction* const Modifica1;
    QAction* const Exclui1;

    ui::LanguageTable siLang_F_DetailGrid5;

    //! The list's query of the current operation, set by each opening operation.
    QPointer<db::Query> MainTable;
    //! The control that receives the focus each time the window is shown.
    QPointer<QWidget> FirstTabField;
    //! Runs inside the save and delete transactions after the changes reached the server and before
    //! the commit: true for a deletion, false for a save. An error rolls the transaction back.
    std::function<void(bool deleting)> OnCommit;
    //! The user's rights, read by NovoRegistro and AlteraRegistro.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    //! Shows the window modally on a new row inserted into MTable.
    void NovoRegistro(db::Query& MTable);
    //! Shows the window modally on MTable's current row in edit state; read-only without the update
    //! right.
    void AlteraRegistro(db::Query& MTable);
    //! Shows the window modally on the current row, with save and new disabled; the record cannot be
    //! changed through it.
    void ConsultaRegistro(db::Query& MTable);
    //! Deletes MTable's current row without showing the window: after asking when Pergunta is set,
    //! else when Retorno is 6 (Yes).
    void ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno);

    virtual void Novo();
    virtual void Altera();
    //! Saves MainTable's edit and every cached change in one transaction; on failure rolls it back
    //! and leaves the record in edit state with the input and the cached changes.
    virtual void Grava();
    //! Discards all of MainTable's cached changes, the current edit included.
    virtual void Cancela();
    //! Finishes the focused control's input before a save, running its exit handler once.
    virtual void ExecutaOnExit();

    virtual void B_NovoClick(QObject* Sender);
    virtual void B_GravaClick(QObject* Sender);
    //! Each context-menu item performs a click on its tool-bar button, so that its shortcut does
    //! whatever the button's handler does in the descendant.
    virtual void Novo1Click(QObject*) { B_Novo->click(); }
    virtual void Grava1Click(QObject*) { B_Grava->click(); }
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    virtual void FormActivate(QObject* Sender);
    void FormClose(QObject* Sender, CloseAction& Action) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    //! Orders the grid's query by the clicked column's field, ascending.
    virtual void CliqueTitulo(grid::TableView* grid, int Column);

    //! Binds the exit handler of an edit box: it runs when the box loses the focus, and ExecutaOnExit
    //! runs it once before a save, where an error it raises rejects the value and stops the save.
    void bindExitHandler(QWidget* control, framework::ExitHandlers::Handler handler);

    //! Entries recorded by the read-only lock, the window's own included; 0 when none is recorded.
    int SavedObjectsCount() const { return m_lock.count(); }
    //! Whether the next activation applies the read-only lock.
    bool SaveObjectsNow() const { return m_saveObjectsNow; }

protected:
    bool event(QEvent* event) override;

private:
    //! Runs FormCreate unless it has run, and makes MTable the record's query: the start of an
    //! opening operation.
    void takeRecord(db::Query& MTable);
    //! MainTable, which every operation but the opening ones needs set.
    db::Query& mainTable() const;
    //! Reads the rights into NO_Insert, NO_Update and NO_Delete; every one withheld when reading fails.
    void readRights();
    void applyRights(const framework::UserRights& rights);
    bool isEditing() const;
    void showModal();
    //! Runs the changes, then MTable's cached updates and OnCommit, in the session's transaction;
    //! on failure rolls it back and runs the recovery, keeping the first error.
    void applyInTransaction(db::Query& MTable, bool deleting, const std::function<void()>& changes,
                            const std::function<void()>& recovery);
    void addTranslations();

    framework::ReadOnlyLock m_lock;
    framework::ExitHandlers m_exitHandlers;
    bool m_saveObjectsNow = false;
    bool m_viewOnly = false;
};

} // namespace korva
