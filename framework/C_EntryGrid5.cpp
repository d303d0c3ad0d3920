/*
 * Runs a list window on its own query with cached updates. Showing the window reads the rights and
 * opens the query; the show and the query's open, post and delete events all refresh the buttons
 * through Ativa_Desativa_Botoes. The filter command lends the kept criteria rows to a dialog, lets
 * it filter MainTable and copies the rows back for the next time. Printing and the filter's
 * captions take their columns from whichever of Grid, cxGridTV and cxGridBandTV is set, and title
 * clicks change the query's order. The handlers for new, change and delete do nothing here.
 */
#include "C_EntryGrid5.h"

#include "ButtonRules.h"
#include "EnterNavigation.h"
#include "FieldCaptions.h"
#include "FilterDialog.h"
#include "TitleClick.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/TableView.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WindowLook.h"
#include "printing/U_Listagem5.h"
#include "statements/FilterStatements.h"
#include "statements/TitleSort.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>
#include <memory>

namespace korva {

using grid::TitleSort;
using ui::named;

namespace {

// BaseForm's constructor calls this while the base part is still being built. It is therefore a
// free function that uses nothing but the window pointer, as no member of TF_EntryGrid5 exists
// yet.
QFrame* templatePanel(QWidget* window) {
    auto* panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("Template_Panel1"));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setFixedHeight(41);
    return panel;
}

//! A query with cached updates through the named database.
db::Query* cachedQuery(QObject* owner, const QString& name, const QString& databaseName) {
    auto* query = named(new db::Query(owner), name);
    query->setDatabaseName(databaseName);
    query->setCachedUpdates(true);
    return query;
}

//! An update object with its design name, attached to the query.
db::UpdateSql* updateObject(QObject* owner, db::Query* query, const QString& name) {
    auto* update = named(new db::UpdateSql(owner), name);
    query->setUpdateObject(update);
    return update;
}

db::DataSource* dataSourceOn(QObject* owner, db::Query* query) {
    auto* source = named(new db::DataSource(owner), QStringLiteral("DS_MainTable"));
    source->setDataSet(query);
    return source;
}

//! The criteria row set: an empty result of five blank-padded text columns that only holds rows
//! appended locally.
db::Query* criteriaRowSet(QObject* owner) {
    auto* query = cachedQuery(owner, QStringLiteral("Q_Criterio_Filtro2"), QStringLiteral("Data_base"));
    query->setStatement(framework::FilterCriteria);
    return query;
}

//! Statements that make the criteria rows editable in the cache; they are never applied.
db::UpdateSql* criteriaUpdates(QObject* owner, db::Query* criteria) {
    auto* update = updateObject(owner, criteria, QStringLiteral("Upd_Criterio"));
    update->modifySql = db::Statement({QStringLiteral("/* inserido para permitir alterar */")});
    update->insertSql = db::Statement({QStringLiteral("/* inserido para permitir inserir */")});
    update->deleteSql = db::Statement({QStringLiteral("/* inserido para permitir excluir */")});
    return update;
}

} // namespace

// Members are initialised in declaration order, whatever the order written here. MainTable must
// therefore be declared before DS_MainTable and UPD_MainTable, which are attached to it, and
// Q_Criterio_Filtro2 before Upd_Criterio.
TF_EntryGrid5::TF_EntryGrid5(QWidget* parent)
    : BaseForm(parent, &templatePanel)
    , Template_Panel1(stripHolder())
    , Template_Separator1(toolBar().addSeparator(QStringLiteral("Template_Separator1"), 5))
    , B_Novo(toolBar().addSpeedButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                      QStringLiteral("Cria um novo registro")))
    , B_Altera(toolBar().addSpeedButton(QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                                        QStringLiteral("Altera o registro corrente")))
    , B_Exclui(toolBar().addSpeedButton(QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                                        QStringLiteral("Exclui o registro corrente")))
    , Template_Separator2(toolBar().addSeparator(QStringLiteral("Template_Separator2"), 8))
    , B_Localiza(toolBar().addSpeedButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                                          QStringLiteral("Localiza um registro")))
    , B_Pesquisa_Principal(toolBar().addSpeedButton(QStringLiteral("B_Pesquisa_Principal"),
                                                    QStringLiteral("&Pesquisa"),
                                                    QStringLiteral("Localiza um registro")))
    , B_Filtro(toolBar().addSpeedButton(QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"),
                                        QStringLiteral("Filtra os dados")))
    , B_Print(toolBar().addSpeedButton(QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                                       QStringLiteral("Imprime relatório de conferência")))
    , Template_Separator3(toolBar().addSeparator(QStringLiteral("Template_Separator3"), 8))
    , B_Sair(toolBar().addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a janela")))
    , PopupMenu1(named(new QMenu(this), QStringLiteral("PopupMenu1")))
    , Novo1(ui::addMenuItem(this, PopupMenu1, QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                            {QKeySequence(Qt::Key_Insert)}))
    , Altera1(
          ui::addMenuItem(this, PopupMenu1, QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                          {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)}))
    , Exclui1(ui::addMenuItem(this, PopupMenu1, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                              {QKeySequence(Qt::CTRL | Qt::Key_Delete)}))
    , N1(ui::addMenuSeparator(PopupMenu1, QStringLiteral("N1")))
    , Filtro1(ui::addMenuItem(this, PopupMenu1, QStringLiteral("Filtro1"), QStringLiteral("&Filtro"),
                              {QKeySequence(Qt::CTRL | Qt::Key_F)}))
    , Imprime1(ui::addMenuItem(this, PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                               {QKeySequence(Qt::CTRL | Qt::Key_P)}))
    , N2(ui::addMenuSeparator(PopupMenu1, QStringLiteral("N2")))
    , Sair1(ui::addMenuItem(this, PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                            {QKeySequence(Qt::ALT | Qt::Key_F4)}))
    , MainTable(cachedQuery(this, QStringLiteral("MainTable"), QStringLiteral("Data_Base")))
    , DS_MainTable(dataSourceOn(this, MainTable))
    , UPD_MainTable(updateObject(this, MainTable, QStringLiteral("UPD_MainTable")))
    , Q_Criterio_Filtro2(criteriaRowSet(this))
    , Upd_Criterio(criteriaUpdates(this, Q_Criterio_Filtro2))
    , siLang_F_EntryGrid5(this) {
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setWindowTitle(QStringLiteral("EntryGrid5"));
    // The flags given here replace the dialog's defaults completely. Unlike the record window,
    // this one can be maximized and resized.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(619, 323);
    // Hidden, and given no handler in this constructor: a window that shows it has to bind it as
    // well.
    B_Pesquisa_Principal->hide();
    // "&Filtro" shows pressed, and its menu item checked, while the list runs with a filter.
    B_Filtro->setCheckable(true);
    Filtro1->setCheckable(true);
    ui::setContextMenu(this, PopupMenu1);

    // The lambdas hold the window's pointer, so they must not fire once its destruction has begun.
    // FormDestroy closes the query before any destructor runs.
    MainTable->on.afterOpen = [this](db::Query& dataSet) { MainTableAfterOpen(dataSet); };
    MainTable->on.afterPost = [this](db::Query& dataSet) { MainTableAfterPost(dataSet); };
    MainTable->on.afterDelete = [this](db::Query& dataSet) { MainTableAfterDelete(dataSet); };

    bindCommand(B_Novo, &TF_EntryGrid5::B_NovoClick, Novo1, &TF_EntryGrid5::Novo1Click);
    bindCommand(B_Altera, &TF_EntryGrid5::B_AlteraClick, Altera1, &TF_EntryGrid5::Altera1Click);
    bindCommand(B_Exclui, &TF_EntryGrid5::B_ExcluiClick, Exclui1, &TF_EntryGrid5::Exclui1Click);
    bindCommand(B_Filtro, &TF_EntryGrid5::B_FiltroClick, Filtro1, &TF_EntryGrid5::Filtro1Click);
    bindCommand(B_Print, &TF_EntryGrid5::B_PrintClick, Imprime1, &TF_EntryGrid5::Imprime1Click);
    // This command has no context-menu item, so the button is bound alone.
    bind(B_Localiza, &TF_EntryGrid5::B_LocalizaClick);
    bindExit(B_Sair, Sair1);

    addTranslations();
}

TF_EntryGrid5::~TF_EntryGrid5() = default;

void TF_EntryGrid5::addTranslations() {
    ui::LanguageTable& table = siLang_F_EntryGrid5;
    const auto both = [&table](const QString& button, const QString& item, const ui::LanguageTexts& texts) {
        table.addText(button, texts);
        // An empty item name marks a button without a menu item, as with B_Localiza and
        // B_Pesquisa_Principal.
        if (!item.isEmpty())
            table.addText(item, texts);
    };
    both(QStringLiteral("B_Novo"), QStringLiteral("Novo1"), {"&Novo", "&Nuevo", "&New"});
    both(QStringLiteral("B_Altera"), QStringLiteral("Altera1"), {"&Altera", "&Edita", "&Edit"});
    both(QStringLiteral("B_Exclui"), QStringLiteral("Exclui1"), {"&Exclui", "&Borra", "&Delete"});
    // Every command of a language has its own accelerator: "&Filter" keeps Alt+F in English.
    both(QStringLiteral("B_Localiza"), {}, {"&Localiza", "En&contra", "F&ind"});
    both(QStringLiteral("B_Pesquisa_Principal"), {}, {"&Pesquisa", "B&usca", "&Search"});
    both(QStringLiteral("B_Filtro"), QStringLiteral("Filtro1"), {"&Filtro", "&Filtro", "&Filter"});
    both(QStringLiteral("B_Print"), QStringLiteral("Imprime1"), {"&Imprime", "&Imprime", "&Print"});
    both(QStringLiteral("B_Sair"), QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"});
    table.addHint(QStringLiteral("B_Novo"),
                  {"Cria um novo registro", "Crea un registro nuevo", "Creates a new record"});
    table.addHint(QStringLiteral("B_Altera"),
                  {"Altera o registro corrente", "Modifica el registro actual", "Edits the current record"});
    table.addHint(QStringLiteral("B_Exclui"),
                  {"Exclui o registro corrente", "Borra el registro actual", "Deletes the current record"});
    for (const char* const search : {"B_Localiza", "B_Pesquisa_Principal"})
        table.addHint(QString::fromLatin1(search),
                      {"Localiza um registro", "Encuentra un registro", "Finds a record"});
    table.addHint(QStringLiteral("B_Filtro"), {"Filtra os dados", "Filtra los datos", "Filters the data"});
    table.addHint(QStringLiteral("B_Print"),
                  {"Imprime relatório de conferência", "Imprime el informe de verificación",
                   "Prints the checking report"});
    table.addHint(QStringLiteral("B_Sair"), {"Fechar a janela", "Cerrar la ventana", "Closes the window"});
    // The prefix is followed directly by the window's caption: every language ends it with a blank.
    table.addString(QStringLiteral("IDS_0"), {"Listagem ", "Listado ", "Listing "});
}

// The caption is read at the time of the call, so a later change of title shows in the next
// report. A window titled "Clientes" gives "Listagem Clientes" in Portuguese.
QString TF_EntryGrid5::TituloListagem() const {
    return siLang_F_EntryGrid5.string(QStringLiteral("IDS_0")) + windowTitle();
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent* event) {
    // A null character means the key is not one to offer to FormKeyPress, and it goes on to the
    // checks below.
    if (!framework::EnterNavigation::keyChar(*event).isNull()) {
        // A handler that fails swallows the key.
        bool swallowed = true;
        ui::guarded(this, [&] { swallowed = offerKey(*event); });
        if (swallowed) {
            // Returning here keeps the key from QDialog, which would answer an Enter by clicking a
            // default button.
            event->accept();
            return;
        }
    }
    // The list has no Esc shortcut: Esc does not close it, unlike a plain dialog.
    if (event->key() == Qt::Key_Escape) {
        // Passed on to QDialog, Esc would call reject() and start the closing sequence.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The single place where the buttons' states are set after construction. It reads the present
// states, lets ButtonRules decide, and writes the result to the buttons and then to their menu
// items. With all rights granted and an empty list, the new button is enabled while change, delete
// and print are disabled.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    using framework::ButtonRules;
    const ButtonRules::Buttons current{B_Novo->isEnabled(), B_Altera->isEnabled(), B_Exclui->isEnabled(),
                                       B_Print->isEnabled()};
    // isHidden() tells whether the button itself was hidden. isVisible() would not do: it is false
    // for all of them while the window is not on screen, and apply() would then change none but
    // the new button.
    const ButtonRules::Hidden hidden{B_Altera->isHidden(), B_Exclui->isHidden(), B_Print->isHidden()};
    const ButtonRules::Buttons next = ButtonRules::apply(current, hidden, m_rights, !MainTable->isEmpty());
    B_Novo->setEnabled(next.novo);
    B_Altera->setEnabled(next.altera);
    B_Exclui->setEnabled(next.exclui);
    B_Print->setEnabled(next.print);
    // The items read the button back instead of using next: a button inside a disabled parent
    // reports itself disabled, and its item then follows.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::FormShow(QObject* Sender) {
    BaseForm::FormShow(Sender);
    // Opened before anything that can fail below, so the filter command has its row set even when
    // the list could not be opened.
    Q_Criterio_Filtro2->open();
    // Lets the window paint before the database work that follows. Other waiting events are
    // handled too, so handlers may run while MainTable is not open yet.
    ui::Application::processMessages();
    // No right is granted that was not read: when reading the rights or opening the list fails,
    // the buttons still follow the rights withheld so far, and the error goes on to the user.
    m_rights = framework::UserRights::noneGranted();
    try {
        // The assignment happens only when read() returns, so a failure leaves the withheld rights
        // in place. The rights must also come before open(), whose afterOpen event already sets
        // the buttons from them.
        m_rights = framework::UserRights::read();
        MainTable->open();
    } catch (...) {
        // A second failure in here is only logged, because it must not replace the error that
        // brought control here.
        try {
            Ativa_Desativa_Botoes();
        } catch (...) {
            qWarning("korva::framework: the buttons could not be set after a failure");
        }
        // Once the inner handler has ended, this rethrows the first exception, not the inner one.
        throw;
    }
    // Does not rely on afterOpen, which need not fire when MainTable was already open.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(QObject* Sender, CloseAction& Action) {
    BaseForm::FormClose(Sender, Action);
    // Only the criteria are closed. MainTable stays open, since closing normally just hides the
    // window, and is closed in FormDestroy.
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::FormDestroy(QObject* Sender) {
    BaseForm::FormDestroy(Sender);
    // Done here and not in the destructor, while the controls and handlers that may react to the
    // closing still exist.
    MainTable->close();
}

void TF_EntryGrid5::FormKeyPress(QObject*, QChar& Key) {
    using framework::EnterNavigation;
    // Enter leaves a multi-line box too, so no line break can be typed with it in this window.
    if (EnterNavigation::handle(focusWidget(), Key, EnterNavigation::MultiLine::MovesFocusOn))
        focusNextChild();
}

// Like the two handlers below, this refreshes the buttons because the list may have passed between
// empty and filled. A post can add the first row and a delete can remove the last one, which
// switches change, delete and print.
void TF_EntryGrid5::MainTableAfterOpen(db::Query&) {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost(db::Query&) {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete(db::Query&) {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::B_NovoClick(QObject*) {}

void TF_EntryGrid5::B_AlteraClick(QObject*) {}

void TF_EntryGrid5::B_ExcluiClick(QObject*) {}

// Only takes the focus from the current control, so that input still being typed is finished;
// nothing is searched here.
void TF_EntryGrid5::B_LocalizaClick(QObject*) {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void TF_EntryGrid5::B_FiltroClick(QObject*) {
    // A click toggles the button: whatever happens, it shows again whether the list is filtered.
    const auto showState = qScopeGuard([this] { showFilterState(); });
    // The filter builder sits above the framework and is registered when the module loads. Without
    // it the user is told so, and the list and its kept criteria stay as they are.
    const std::unique_ptr<framework::FilterDialog> dialog = framework::FilterDialog::create(*this);
    if (!dialog) {
        // The notice is picked by the window's active language, since there is no dialog that
        // could supply its own text.
        ui::MessageService::instance().information(
            framework::FilterDialog::unavailableNotice().text(siLang_F_EntryGrid5.activeLanguage()));
        return;
    }
    // The dialog starts from the last confirmed criteria and hands them back whenever the user
    // confirmed them: applied, or refused by the check, so that the next opening offers them for
    // correction instead of losing them. It is released after its pending messages, also when the
    // filter fails.
    F_FiltroGlobal2 = &dialog->window();
    // Declared after dialog and therefore run before it is destroyed, so F_FiltroGlobal2 does not
    // point to a window that is gone.
    const auto release = qScopeGuard([this] { F_FiltroGlobal2 = nullptr; });
    // FormClose closes this row set, so it may be inactive here even though FormShow opened it.
    if (!Q_Criterio_Filtro2->isActive())
        Q_Criterio_Filtro2->open();
    CopiaRegistros(*Q_Criterio_Filtro2, dialog->criteria());
    using Outcome = framework::FilterDialog::Outcome;
    Outcome outcome = Outcome::Cancelled;
    try {
        // An exception other than db::Abort passes straight through, and the kept criteria then
        // stay as they were before the dialog.
        outcome = dialog->filter(*MainTable, filterCaptions());
    } catch (const db::Abort&) {
        // A value the dialog refused itself (a date it cannot read) was told to the user.
        CopiaRegistros(dialog->criteria(), *Q_Criterio_Filtro2);
        // Rethrown so that the command ends here and m_filtered keeps its value.
        throw;
    }
    // Cancelling is the one outcome that drops what was typed in the dialog.
    if (outcome != Outcome::Cancelled)
        CopiaRegistros(dialog->criteria(), *Q_Criterio_Filtro2);
    // Confirming without any criteria also counts as applied, but the list is then unfiltered: two
    // rows give true, none gives false. A refused filter leaves the earlier state, because the
    // list was not changed.
    if (outcome == Outcome::Applied)
        m_filtered = Q_Criterio_Filtro2->recordCount() > 0;
}

// The first pointer that is set wins, in the same order as in B_PrintClick, so the filter and the
// report describe the same columns. Without a grid the map is empty.
QHash<QString, QString> TF_EntryGrid5::filterCaptions() const {
    if (Grid)
        return framework::FieldCaptions::of(Grid->columns());
    if (cxGridTV)
        return framework::FieldCaptions::of(cxGridTV->columnSet());
    if (cxGridBandTV)
        return framework::FieldCaptions::of(cxGridBandTV->columnSet());
    return {};
}

// Undoes the toggle that the click itself made. setChecked() emits neither clicked() nor
// triggered(), so setting the marks does not start the command again.
void TF_EntryGrid5::showFilterState() {
    B_Filtro->setChecked(m_filtered);
    Filtro1->setChecked(m_filtered);
}

void TF_EntryGrid5::B_PrintClick(QObject*) {
    // Without a grid there are no columns to list, so the command ends before a report is made.
    if (!Grid && !cxGridTV && !cxGridBandTV)
        return;
    // Owned by the application object, as every report is, and released here on every path.
    const auto listing = std::make_unique<TF_Listagem5>(QCoreApplication::instance());
    if (Grid)
        listing->CriaRelatorio(Grid.data());
    else if (cxGridTV)
        listing->CriaRelatorio(cxGridTV.data());
    else
        listing->CriaRelatorio(cxGridBandTV.data());
    listing->QRLabel1->setText(TituloListagem());
    // The report is destroyed as soon as this returns, so nothing may keep a pointer to it. Its
    // destructor also removes it from the application object's children, which prevents a second
    // deletion.
    listing->Preview(this);
}

// Sorts ascending on each click, also when the column is already sorted that way;
// CliqueTituloCxGrid is the one that alternates.
void TF_EntryGrid5::CliqueTitulo(grid::TableView* grid, int Column) {
    framework::TitleClick::sortAscending(*grid, Column, TitleSort::WhereRule::WhenTextHasNone);
}

void TF_EntryGrid5::CliqueTituloCxGrid(grid::TableView* pGrid, int Column) {
    // pGrid serves only for its name: the view that gets sorted is the one of that name among this
    // window's own children.
    auto* const view = findChild<grid::TableView*>(pGrid->objectName());
    if (!view)
        throw db::DataSetError(QStringLiteral("%1: no view named %2").arg(objectName(), pGrid->objectName()));
    // The column's current order is the one its query is sorted by. The header's indicator cannot
    // tell it: a click flips the indicator before the click reaches this handler.
    db::Query& query = framework::TitleClick::queryOf(*view);
    const QString field = framework::TitleClick::fieldOf(*view, Column);
    // Finds the field's present direction in the statement's lines and turns it round. A query
    // sorted ascending by the field gets DESC, and a further click gets it back to ascending.
    const QString direction = TitleSort::toggledDirection(
        TitleSort::currentDirection(query.statement().lines(query.dialect()), field));
    framework::TitleClick::reorder(query, TitleSort::orderByLine(field, direction),
                                   TitleSort::WhereRule::WhenTextHasNone);
    // Set from the direction just applied, which overrides the flip made by the click. It comes
    // after reorder(), so an error there leaves this step out.
    view->setColumnSortOrder(Column,
                             direction == QLatin1String("DESC") ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Replaces the target's rows with copies of the source's. The two must be different queries, since
// closing the target would drop the rows to be copied.
void TF_EntryGrid5::CopiaRegistros(db::Query& source, db::Query& target) {
    // Closing discards the rows appended locally, and reopening runs the statement again. That
    // leaves Q_Criterio_Filtro2 empty; a target whose statement returns rows would keep those
    // besides the copies.
    target.close();
    target.open();
    // Fields are matched by position, not by name, and surplus ones are ignored: with five in the
    // source and four in the target, indexes 0 to 3 are copied.
    const int fields = std::min(source.fieldCount(), target.fieldCount());
    // Starts at the top wherever the source stood, and the loop leaves it at its end. An empty
    // source skips the loop, so the target is just emptied.
    source.first();
    while (!source.eof()) {
        target.append();
        for (int i = 0; i < fields; ++i)
            target.field(i).setValue(source.field(i).value());
        source.next();
        // Each row is posted to the target's cache only; no updates are applied to the database
        // here.
        target.post();
    }
}

} // namespace korva
