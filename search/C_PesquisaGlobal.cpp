/*
 * Runs a caller's statement in a modal dialog and hands back the row the user confirms. Open shows
 * the dialog, and showEvent resets the search and opens the query. B_PesquisarClick binds a new
 * pattern and reopens it, while SortGridByColumn rewrites the statement's ordering. On acceptance
 * Open copies the whole current row into Results before the query closes, which is why GetResults
 * still works afterwards. The caller must set Query's statement, ResultField and WordSearch before
 * calling Open.
 */
#include "C_PesquisaGlobal.h"

#include "MenuKeys.h"
#include "SearchTexts.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WaitCursor.h"
#include "statements/SortToggle.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QToolButton>

namespace korva {

// The QPointer becomes null by itself when the dialog is destroyed.
QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;

namespace {

using ui::named;

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* button = named(new QRadioButton(caption, parent), name);
    button->setToolTip(tip);
    return button;
}

} // namespace

// The control members are just tied to m_contents here; their widgets are created in
// buildControls, which is handed over as a builder together with the choice of when to build.
TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent, ui::Contents contents)
    : LookupDialog(parent, {QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar")},
                   {QStringLiteral("Localizar1"), QStringLiteral("&Localizar")})
    , Label1(m_contents)
    , rbConteudo(m_contents)
    , rbIniciado(m_contents)
    , rbFinalizado(m_contents)
    , B_Pesquisar(m_contents)
    , DBGrid1(m_contents)
    , Pesquisar1(m_contents)
    , Localizar1(m_contents) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    resize(560, 400);
    siLang_Pesquisa.addString(QStringLiteral("IDS_0"),
                              {"Erro no filtro!", "¡Error en el filtro!", "Error in the filter!"});
    setBuilder([this] { buildControls(); }, contents);
}

// Fills the deferred members and wires them up. The plain local pointers are what the lambdas
// capture, so a handler does not go back through the deferred members for them.
void TF_PesquisaGlobal::buildControls() {
    QFrame* const panel = Panel1;
    auto* const label =
        Label1.set(named(new QLabel(QStringLiteral("Modo de Pesquisa:"), panel), QStringLiteral("Label1")));
    auto* const content =
        rbConteudo.set(option(panel, QStringLiteral("rbConteudo"), QStringLiteral("Conteúdo"),
                              QStringLiteral("Considera o conteúdo do campo para executar a pesquisa")));
    auto* const start =
        rbIniciado.set(option(panel, QStringLiteral("rbIniciado"), QStringLiteral("Iniciado por"),
                              QStringLiteral("Considera o início do campo para executar a pesquisa")));
    auto* const end =
        rbFinalizado.set(option(panel, QStringLiteral("rbFinalizado"), QStringLiteral("Finalizado por"),
                                QStringLiteral("Considera o final do campo para executar a pesquisa")));
    auto* const searchButton = B_Pesquisar.set(named(new QToolButton(panel), QStringLiteral("B_Pesquisar")));
    auto* const dbGrid = DBGrid1.set(named(new grid::DBGrid(this), QStringLiteral("DBGrid1")));
    QAction* const searchEntry = Pesquisar1.set(m_searchEntry);
    QAction* const wordEntry = Localizar1.set(m_wordEntry);
    QLineEdit* const word = Word_Search;
    dbGrid->setDataSource(DataSource1);
    searchButton->setText(QStringLiteral("&Pesquisar"));
    // Makes "contains" the initial choice, matching the last branch of pattern.
    content->setChecked(true);

    // The casts give the list elements one common type; without them the loop's initializer list
    // could not be deduced.
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(content),
                       static_cast<QWidget*>(start), static_cast<QWidget*>(end)})
        panelRow()->addWidget(w);
    panelRow()->addWidget(word, 1);
    panelRow()->addWidget(searchButton);
    layOut({panel, dbGrid}, dbGrid);

    // The dbGrid menu is on the dbGrid only: F3 and Esc work from the dbGrid alone.
    for (QAction* a : {searchEntry, OK1.get(), Cancela1.get()})
        m_keys->attach(dbGrid, a);
    m_keys->attach(panel, wordEntry);
    for (QWidget* w :
         {static_cast<QWidget*>(content), static_cast<QWidget*>(start), static_cast<QWidget*>(end),
          static_cast<QWidget*>(word), static_cast<QWidget*>(searchButton)})
        m_keys->watch(w);
    m_keys->swallowUnmatched(QKeySequence(Qt::Key_Escape));

    using ui::connectGuarded;
    connectGuarded(B_OK.get(), &QToolButton::clicked, this, [this] { accept(); });
    connectGuarded(B_Cancela.get(), &QToolButton::clicked, this, [this] { reject(); });
    connectGuarded(searchButton, &QToolButton::clicked, this,
                   [this, searchButton] { B_PesquisarClick(searchButton); });
    connectGuarded(searchEntry, &QAction::triggered, this,
                   [this, searchEntry] { B_PesquisarClick(searchEntry); });
    connectGuarded(OK1.get(), &QAction::triggered, this, [this] { accept(); });
    connectGuarded(Cancela1.get(), &QAction::triggered, this, [this] { reject(); });
    // Searching from the word entry moves the focus on to the rows found; the button and the
    // grid's own entry leave it where it is.
    connectGuarded(wordEntry, &QAction::triggered, this, [this, wordEntry, dbGrid] {
        B_PesquisarClick(wordEntry);
        dbGrid->setFocus();
    });
    connectGuarded(dbGrid, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
    connectGuarded(dbGrid, &grid::DBGrid::titleClicked, this,
                   [this, dbGrid](int column) { SortGridByColumn(dbGrid, column); });
    search::addSearchDialogTranslations(siLang_Pesquisa);
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

// Upper-cases and trims the word, then places the wildcard by the chosen option: " silva " gives
// "SILVA%", "%SILVA" or "%SILVA%". An empty word gives "%" or "%%", which matches any text.
QString TF_PesquisaGlobal::pattern(const QString& word) const {
    const QString w = word.toUpper().trimmed();
    if (rbIniciado->isChecked())
        return w + QLatin1Char('%');
    if (rbFinalizado->isChecked())
        return QLatin1Char('%') + w;
    return QLatin1Char('%') + w + QLatin1Char('%');
}

void TF_PesquisaGlobal::B_PesquisarClick(QObject*) {
    // The word travels as a bound parameter.
    Query->paramByName(QStringLiteral("WordSearch")).setText(pattern(Word_Search->text()));
    // The query is closed and opened again so that it runs with the parameter value just set.
    Query->close();
    readScreenfulOnOpen(DBGrid1);
    Query->open();
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the user's word, rows and position.
    if (event->spontaneous())
        return;
    // Qt does not support exceptions leaving an event handler, so the work that can fail on the
    // database runs inside the guard.
    ui::guarded(this, [this] {
        Pesquisar1->setEnabled(WordSearch);
        Word_Search->clear();
        Panel1->setVisible(WordSearch);
        // Without WordSearch the parameter is left alone, as the caller's statement need not
        // contain it.
        if (WordSearch) {
            Word_Search->setFocus();
            // The empty word lists the rows unfiltered at first: "%%" with the default option.
            Query->paramByName(QStringLiteral("WordSearch")).setText(pattern(QString()));
        }
        Query->close();
        readScreenfulOnOpen(DBGrid1);
        Query->open();
    });
}

QVariant TF_PesquisaGlobal::Open() {
    // Closes the query on every return, after the return value has been formed.
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    // Acceptance alone is not enough: the query must be open and have a current row, otherwise the
    // result is Null and Results keeps the previous confirmed row.
    if (exec() != QDialog::Accepted || !Query->isActive() || Query->recNo() < 0)
        return {};
    QVariantList values;
    for (int i = 0; i < Query->fieldCount(); ++i)
        values << Query->field(i).value();
    Results = values;
    // ResultField counts from 1, so 1 reads element 0. A number outside the row gives a Null value
    // instead of failing.
    return Results.value(ResultField - 1);
}

QVariant TF_PesquisaGlobal::GetResults(int index) const {
    return Results.value(index - 1);
}

// Builds the new statement from the current one, so an ordering set by an earlier click is there
// for SortToggle to reverse. The old statement is held until the new one has opened, because
// failure has to put it back.
void TF_PesquisaGlobal::SortGridByColumn(grid::DBGrid* grid, int Column) {
    const ui::WaitCursor wait(Qt::BusyCursor);
    db::Query* const query = grid->dataSet();
    if (query == nullptr)
        return;
    const db::Statement before = query->statement();
    const QString field = grid->column(Column).fieldName();
    // Both dialects are reordered alike, so that the query's two texts stay in step whichever
    // server is in use.
    const auto sorted = [&](db::Dialect dialect) {
        return QStringList{search::SortToggle::sorted(before.text(dialect) + QLatin1Char('\n'), field)};
    };
    // Parameters keep their values: the new text names the same ones.
    query->setStatement(
        db::Statement(sorted(db::Dialect::Oracle), sorted(db::Dialect::SQLite), before.columnKinds()));
    try {
        query->close();
        query->open();
    } catch (const db::DatabaseError&) {
        ui::MessageService::instance().error(siLang_Pesquisa.string(QStringLiteral("IDS_0")));
        // Puts the former statement back and reopens it, so the grid shows rows again before Abort
        // ends the action. An error in this second opening is not caught here.
        query->setStatement(before);
        query->close();
        query->open();
        throw db::Abort();
    }
}

} // namespace korva
