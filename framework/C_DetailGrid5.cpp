/*
 * Edits, views or deletes one record through the query that a list hands over. The operations that
 * show the window store that query in MainTable, prepare the buttons and the row, then block in
 * showModal until the window closes; afterwards whatever is still unsaved in the query is dropped.
 * Saving and deleting share applyInTransaction, which writes the cached updates, runs OnCommit and
 * commits, or rolls back and recovers. AlteraRegistro only requests the read-only lock through
 * m_saveObjectsNow, and the next activation of the visible window applies it.
 */
#include "C_DetailGrid5.h"

#include "EnterNavigation.h"
#include "TitleClick.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionScope.h"
#include "platform/grid/TableView.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WindowLook.h"
#include "statements/TitleSort.h"
#include "statements/UserRights.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>
#include <array>

namespace korva {

using ui::named;

namespace {

// Adds the action to the menu alone, so its shortcut stays idle while the menu is attached to
// nothing. Adiciona1 and Novo1 both use Insert, and two active actions sharing a key would make it
// ambiguous.
QAction* unattachedItem(QMenu* menu, const QString& name, const QString& caption,
                        const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

// Accepts null, so callers can pass a QPointer whose widget has been destroyed.
bool canTakeFocus(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

// Members are initialised in the order the header declares them, not the order written here, so
// the header decides in which order the strip and the menus are filled.
TF_DetailGrid5::TF_DetailGrid5(QWidget* parent)
    : BaseForm(parent)
    , Template_Separator1(toolBar().addSeparator(QStringLiteral("Template_Separator1"), 5))
    , B_Novo(toolBar().addSpeedButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                      QStringLiteral("Gravar e inserir um registro")))
    , B_Grava(toolBar().addSpeedButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                       QStringLiteral("Gravar e fechar a tela")))
    , Template_Separator2(toolBar().addSeparator(QStringLiteral("Template_Separator2"), 8))
    , B_Sair(toolBar().addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a janela")))
    , PopupMenu1(named(new QMenu(this), QStringLiteral("PopupMenu1")))
    , Novo1(ui::addMenuItem(this, PopupMenu1, QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                            {QKeySequence(Qt::Key_Insert)}))
    , Grava1(ui::addMenuItem(this, PopupMenu1, QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                             {QKeySequence(Qt::CTRL | Qt::Key_S)}))
    , N1(ui::addMenuSeparator(PopupMenu1, QStringLiteral("N1")))
    , Sair1(ui::addMenuItem(this, PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                            {QKeySequence(Qt::Key_Escape)}))
    , PopupMenu2(named(new QMenu(this), QStringLiteral("PopupMenu2")))
    , Adiciona1(unattachedItem(PopupMenu2, QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                               QKeySequence(Qt::Key_Insert)))
    , Modifica1(unattachedItem(PopupMenu2, QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                               QKeySequence(Qt::Key_Return)))
    , Exclui1(unattachedItem(PopupMenu2, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                             QKeySequence(Qt::CTRL | Qt::Key_Delete)))
    , siLang_F_DetailGrid5(this)
    , OnCommit([](bool) {}) {
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setWindowTitle(QStringLiteral("F_DetailGrid5"));
    // setWindowFlags replaces the whole set, so each wanted title-bar part is named; the maximize
    // button is left out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(525, 347);
    ui::setContextMenu(this, PopupMenu1);

    previewKeys();
    bindCommand(B_Novo, &TF_DetailGrid5::B_NovoClick, Novo1, &TF_DetailGrid5::Novo1Click);
    bindCommand(B_Grava, &TF_DetailGrid5::B_GravaClick, Grava1, &TF_DetailGrid5::Grava1Click);
    bindExit(B_Sair, Sair1);

    addTranslations();
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

// Each list gives Portuguese, Spanish and English, in that order. Texts and hints are keyed by the
// object names set in the constructor, messages by the IDS_ names passed to string().
void TF_DetailGrid5::addTranslations() {
    ui::LanguageTable& table = siLang_F_DetailGrid5;
    table.addText(QStringLiteral("B_Novo"), {"&Novo", "&Nuevo", "&New"});
    table.addText(QStringLiteral("Novo1"), {"&Novo", "&Nuevo", "&New"});
    table.addText(QStringLiteral("B_Sair"), {"&Sair", "&Salir", "E&xit"});
    table.addText(QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"});
    table.addText(QStringLiteral("Adiciona1"), {"&Adiciona", "&Añade", "&Adds"});
    table.addText(QStringLiteral("Exclui1"), {"&Exclui", "&Borra", "&Delete"});
    table.addText(QStringLiteral("B_Grava"), {"&Grava", "&Graba", "&Save"});
    table.addText(QStringLiteral("Grava1"), {"&Grava", "&Graba", "&Save"});
    table.addText(QStringLiteral("Modifica1"), {"&Modifica", "&Modifica", "&Modify"});
    table.addHint(QStringLiteral("B_Novo"), {"Gravar e inserir um registro", "Grabar e insertar un registro",
                                             "Saves and inserts a record"});
    table.addHint(QStringLiteral("B_Grava"),
                  {"Gravar e fechar a tela", "Grabar y cerrar la pantalla", "Saves and closes the window"});
    table.addHint(QStringLiteral("B_Sair"), {"Fechar a janela", "Cerrar la ventana", "Closes the window"});
    table.addString(QStringLiteral("IDS_0"),
                    {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    table.addString(QStringLiteral("IDS_1"), {"Dados alterados. Deseja gravar o registro?",
                                              "Desea gravar el registro?", "Do you save record?"});
}

// The dialog handles the event first and its result is returned unchanged. The guard is needed
// because an exception must not travel through Qt's event dispatch.
bool TF_DetailGrid5::event(QEvent* event) {
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        ui::guarded(this, [this] { FormActivate(this); });
    return result;
}

void TF_DetailGrid5::bindExitHandler(QWidget* control, framework::ExitHandlers::Handler handler) {
    m_exitHandlers.bind(control, std::move(handler));
}

// MainTable turns null when its query is destroyed, so this covers both a window that was never
// given a record and a list that has gone.
db::Query& TF_DetailGrid5::mainTable() const {
    db::Query* const query = MainTable.data();
    if (!query)
        throw db::DataSetError(QStringLiteral("%1: no record is open").arg(objectName()));
    return *query;
}

void TF_DetailGrid5::readRights() {
    // A failed read leaves every right withheld.
    applyRights(framework::UserRights::noneGranted());
    // An error here also leaves the opening operation before the row is touched or the window
    // shown.
    applyRights(framework::UserRights::read());
}

// The flags are negative: true withholds the right. The insert right acts on the buttons here, the
// update right in AlteraRegistro and FormClose.
void TF_DetailGrid5::applyRights(const framework::UserRights& rights) {
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
    // "Save and new" inserts: without the insert right it is not offered.
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
}

// Gives false without a query instead of throwing as mainTable() does, so it can be asked at any
// time.
bool TF_DetailGrid5::isEditing() const {
    const db::Query* const query = MainTable.data();
    return query && (query->state() == db::Query::State::Edit || query->state() == db::Query::State::Insert);
}

void TF_DetailGrid5::showModal() {
    exec();
    // Read only after exec() returns, as the query may have been destroyed during the modal loop.
    db::Query* const query = MainTable.data();
    if (!query)
        return;
    // This drops just the row being edited or inserted; rows already posted to the cache need
    // cancelUpdates below.
    if (isEditing())
        query->cancel();
    // Changes still cached here were never written (a save that failed, then a close that asked
    // nothing): they go, so that the list shows what the database holds and no later save writes them.
    if (query->isActive() && query->cachedUpdates() && query->updatesPending())
        query->cancelUpdates();
}

void TF_DetailGrid5::takeRecord(db::Query& MTable) {
    // Creation comes before MainTable is set, so a FormCreate override cannot rely on this record
    // yet.
    ensureCreated();
    MainTable = &MTable;
}

void TF_DetailGrid5::NovoRegistro(db::Query& MTable) {
    takeRecord(MTable);
    readRights();
    // An earlier AlteraRegistro without the update right leaves the lock recorded and the show
    // handler detached; a new record needs both undone.
    if (m_lock.isRecorded()) {
        setShowHandlerAttached(m_lock.showHandlerWasAttached());
        m_lock.release();
        // The states given back predate the rights just read.
        applyRights({NO_Insert, NO_Update, NO_Delete});
    }
    // Clears a request left by an AlteraRegistro whose window was never activated; otherwise the
    // new record would be locked on activation.
    m_saveObjectsNow = false;
    Novo();
    showModal();
}

void TF_DetailGrid5::AlteraRegistro(db::Query& MTable) {
    takeRecord(MTable);
    readRights();
    // An earlier locked run left the show handler detached (see FormActivate); without this
    // FormShow would be skipped for this record.
    if (!isShowHandlerAttached())
        setShowHandlerAttached(m_lock.showHandlerWasAttached());
    m_saveObjectsNow = NO_Update;
    // The row enters edit state even without the update right; FormClose then asks nothing and
    // showModal cancels the edit.
    Altera();
    showModal();
}

// Neither reads the rights nor puts the row in edit state.
void TF_DetailGrid5::ConsultaRegistro(db::Query& MTable) {
    takeRecord(MTable);
    struct Saved {
        QPointer<QObject> control;
        bool enabled;
    };
    // The states are saved rather than derived from the rights again: a B_Novo that was disabled
    // before is saved as false and comes back disabled.
    const std::array<Saved, 4> saved{Saved{B_Grava, B_Grava->isEnabled()}, Saved{B_Novo, B_Novo->isEnabled()},
                                     Saved{Grava1, Grava1->isEnabled()}, Saved{Novo1, Novo1->isEnabled()}};
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    // Makes FormClose return before its question about unsaved changes.
    m_viewOnly = true;
    // As a scope guard this also runs when showModal throws. It refers to saved, which must
    // therefore be declared before it.
    const auto restore = qScopeGuard([&] {
        m_viewOnly = false;
        for (const Saved& entry : saved) {
            // QObject has no setEnabled, so the cast finds the type that does. A control deleted
            // meanwhile fails both casts and is skipped.
            if (auto* button = qobject_cast<QToolButton*>(entry.control))
                button->setEnabled(entry.enabled);
            else if (auto* item = qobject_cast<QAction*>(entry.control))
                item->setEnabled(entry.enabled);
        }
    });
    showModal();
}

// With Pergunta set the user's answer replaces Retorno. For example, false with 6 deletes at once,
// while false with 7 returns and leaves MainTable as it was.
void TF_DetailGrid5::ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno) {
    ensureCreated();
    int answer = Retorno;
    if (Pergunta)
        answer = static_cast<int>(
            ui::MessageService::instance().question(siLang_F_DetailGrid5.string(QStringLiteral("IDS_0")),
                                                    ui::MessageButton::Yes | ui::MessageButton::No));
    if (answer != static_cast<int>(ui::MessageResult::Yes))
        return;
    // Needed before the deletion starts, because the recovery calls Cancela, which works on
    // MainTable.
    MainTable = &MTable;
    applyInTransaction(
        MTable, true, [&MTable] { MTable.deleteRecord(); }, [this] { Cancela(); });
}

// The order matters: the changes enter the cache, applyUpdates sends them, OnCommit can add its
// own work to the same transaction, and the commit comes last. An exception from any of these
// steps ends in the one catch block.
void TF_DetailGrid5::applyInTransaction(db::Query& MTable, bool deleting,
                                        const std::function<void()>& changes,
                                        const std::function<void()>& recovery) {
    db::TransactionScope transaction(MTable.connection());
    try {
        changes();
        MTable.applyUpdates();
        OnCommit(deleting);
        transaction.commit();
    } catch (...) {
        transaction.rollback();
        // The rollback is done by now, and a recovery that fails itself cannot replace the error
        // rethrown below.
        ui::keepingFirstError("framework", recovery);
        throw;
    }
    // Reached only after a successful commit. Settling the cache earlier would leave nothing to
    // retry or cancel if OnCommit or the commit failed.
    MTable.commitUpdates();
}

void TF_DetailGrid5::Novo() {
    mainTable().insert();
}

void TF_DetailGrid5::Altera() {
    mainTable().edit();
}

// The recovery is the virtual Altera, so a descendant's override also runs after a failed save.
void TF_DetailGrid5::Grava() {
    db::Query& table = mainTable();
    applyInTransaction(
        table, false,
        [this, &table] {
            // Changes posted earlier may be all there is to save; they need no post and are still
            // written by applyUpdates.
            if (isEditing())
                table.post();
        },
        [this] { Altera(); });
}

void TF_DetailGrid5::Cancela() {
    mainTable().cancelUpdates();
}

// The exit handler is detached while the focus is cleared and then called directly. It thus runs
// once, and its exception reaches the caller and stops the save.
void TF_DetailGrid5::ExecutaOnExit() {
    // Guarded pointer, since the focus change or the handler may destroy the control.
    const QPointer<QWidget> focused = focusWidget();
    const framework::ExitHandlers::Handler handler = m_exitHandlers.handlerOf(focused);
    if (handler)
        m_exitHandlers.detach(focused);
    // Runs on failure too, so the user is returned to the box whose value was refused, with its
    // handler attached again.
    const auto restore = qScopeGuard([&] {
        if (handler)
            m_exitHandlers.attach(focused);
        if (canTakeFocus(focused))
            focused->setFocus(Qt::OtherFocusReason);
    });
    // Losing the focus makes the control hand over its pending input, so the handler below sees
    // the finished value.
    if (focused)
        focused->clearFocus();
    if (handler)
        handler(focused);
}

// Each step depends on the one before: a refused value prevents the save, and a failed save
// prevents the new row, so the input is not lost.
void TF_DetailGrid5::B_NovoClick(QObject* Sender) {
    if (NO_Insert)
        return;
    ExecutaOnExit();
    Grava();
    Novo();
    // The window is already visible and gets no show event, so FormShow is called directly to
    // return the focus to FirstTabField.
    if (isShowHandlerAttached())
        FormShow(Sender);
}

void TF_DetailGrid5::B_GravaClick(QObject*) {
    ExecutaOnExit();
    Grava();
    // Reached only when the save succeeded; an exception leaves the window open.
    close();
}

void TF_DetailGrid5::FormCreate(QObject* Sender) {
    BaseForm::FormCreate(Sender);
    // Creation runs lazily, after the owner may have set these: it only fills in what is unset.
    if (!OnCommit)
        OnCommit = [](bool) {};
    // This is the child that last asked for the focus, or null, in which case FormShow leaves the
    // focus alone.
    if (!FirstTabField)
        FirstTabField = focusWidget();
}

void TF_DetailGrid5::FormShow(QObject* Sender) {
    BaseForm::FormShow(Sender);
    if (canTakeFocus(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::FormActivate(QObject*) {
    // An activation that arrives after the window closed has nothing to lock.
    if (!m_saveObjectsNow || !isVisible())
        return;
    show();
    raise();
    activateWindow();
    // The show handler's state is recorded before the next line detaches it, so that NovoRegistro
    // and AlteraRegistro can put it back.
    m_lock.apply(this, {B_Sair, Sair1}, isShowHandlerAttached());
    setShowHandlerAttached(false);
    // Later activations, such as the return from a message box, must not apply the lock again.
    m_saveObjectsNow = false;
}

void TF_DetailGrid5::FormClose(QObject* Sender, CloseAction& Action) {
    BaseForm::FormClose(Sender, Action);
    db::Query* const table = MainTable.data();
    if (!table || NO_Update || m_viewOnly)
        return;
    // Pending input must reach the row first, or the test below could miss the user's last change.
    if (isEditing())
        ExecutaOnExit();
    // Being in edit state is not enough to ask: the row must be modified, or changes must wait in
    // the cache.
    if (!table->cachedUpdates() || !(table->updatesPending() || table->isRecordModified()))
        return;
    const ui::MessageResult answer = ui::MessageService::instance().question(
        siLang_F_DetailGrid5.string(QStringLiteral("IDS_1")),
        ui::MessageButton::Yes | ui::MessageButton::No | ui::MessageButton::Cancel);
    switch (answer) {
    // An error from Grava leaves this method as an exception, with the changes still in the query.
    case ui::MessageResult::Yes:
        Grava();
        break;
    case ui::MessageResult::No:
        Cancela();
        break;
    // Cancel, or any answer other than Yes and No, keeps the window open and the edit untouched.
    default:
        Action = CloseAction::None;
        break;
    }
}

void TF_DetailGrid5::FormKeyPress(QObject*, QChar& Key) {
    using framework::EnterNavigation;
    // A multi-line box keeps its Enter here, whereas TF_EntryGrid5 moves on from it.
    if (EnterNavigation::handle(focusWidget(), Key, EnterNavigation::MultiLine::KeepsEnter))
        focusNextChild();
}

void TF_DetailGrid5::CliqueTitulo(grid::TableView* grid, int Column) {
    framework::TitleClick::sortAscending(*grid, Column, grid::TitleSort::WhereRule::WhenNoOrderByMarker);
}

} // namespace korva
