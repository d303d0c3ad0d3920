/*
 * Runs a lookup by field and word over a statement the caller gives, in two variants that differ
 * in the operator list, the place of the find button, the ordering and the handling of ROWID.
 * openWith() wraps and opens the statement, sets up the panel and blocks in exec() until the
 * dialog closes. Meanwhile a search or a title click rewrites the query's lines through setLines()
 * and opens it again. The result is taken from the query's current row, so it must be read before
 * the query closes.
 */
#include "WordSearchDialog.h"

#include "MenuKeys.h"
#include "SearchTexts.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QToolButton>

namespace korva::search {

namespace {

using ui::named;

LookupDialog::Entry searchEntry(WordSearchDialog::Variant variant) {
    return {QStringLiteral("Localizar1"), variant == WordSearchDialog::Variant::Global5
                                              ? QStringLiteral("&Localizar")
                                              : QStringLiteral("&Pesquisar")};
}

} // namespace

WordSearchDialog::WordSearchDialog(Variant variant, QWidget* parent, ui::Contents contents)
    : LookupDialog(parent, searchEntry(variant), {QStringLiteral("Localizar2"), QStringLiteral("Localizar")})
    , FieldSearchControls(m_contents)
    , m_variant(variant)
    , B_Localizar(m_contents)
    , DBGrid1(m_contents)
    , Localizar1(m_contents)
    , Localizar2(m_contents) {
    setObjectName(variant == Variant::Global5 ? QStringLiteral("F_PesquisaGlobal5")
                                              : QStringLiteral("F_PesquisaGlobal2"));
    resize(560, 400);
    // This comes last because with Contents::Now it runs buildControls() at once, which fills the
    // parts initialised above.
    setBuilder([this] { buildControls(); }, contents);
}

void WordSearchDialog::buildControls() {
    QFrame* const panel = Panel1;
    QLineEdit* const word = Word_Search;
    FieldSearchControls::build(panel, panelRow(), word,
                               m_variant == Variant::Global5 ? LookupStatement::operators5()
                                                             : LookupStatement::operators2(),
                               siLang_Pesquisa);
    QToolButton* const find = B_Localizar.set(
        m_variant == Variant::Global5
            ? m_strip->addSpeedButton(QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"),
                                      QStringLiteral("Localiza um registro"))
            : named(new QToolButton(panel), QStringLiteral("B_Localizar")));
    grid::DBGrid* const dbGrid = DBGrid1.set(named(new grid::DBGrid(this), QStringLiteral("DBGrid1")));
    QAction* const searchEntry = Localizar1.set(m_searchEntry);
    QAction* const wordEntry = Localizar2.set(m_wordEntry);
    dbGrid->setDataSource(DataSource1);
    dbGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    if (m_variant == Variant::Global2) {
        find->setText(QStringLiteral("&Pesquisar"));
        panelRow()->addWidget(find);
    } else {
        // The word box starts empty; the textChanged connection below enables the button once
        // there is text. The menu entries are separate actions, so F3 and Enter do not depend on
        // the button's state.
        find->setEnabled(false);
    }
    layOut({panel, dbGrid}, dbGrid);

    // The grid's menu is also the dialog's; the search menu sits on the search panel
    // (TF_PesquisaGlobal2) or on the word box alone (TF_PesquisaGlobal5).
    for (QAction* a : {searchEntry, OK1.get(), Cancela1.get()}) {
        m_keys->attach(dbGrid, a);
        m_keys->attach(this, a);
    }
    // In Global5 Enter searches from the word box, while elsewhere it finds OK1 on the grid or the
    // dialog. In Global2 a control inside the panel reaches the search entry through its parent.
    m_keys->attach(m_variant == Variant::Global5 ? static_cast<QWidget*>(word) : panel, wordEntry);
    // These controls are filtered themselves, or one that handles a key on its own, as a grid may
    // do with Enter, would take it before the menus are looked up.
    for (QWidget* w : {static_cast<QWidget*>(ComboBox1.get()), static_cast<QWidget*>(ComboBox2.get()),
                       static_cast<QWidget*>(word), static_cast<QWidget*>(rbMaiusculas.get()),
                       static_cast<QWidget*>(rbMinusculas.get()), static_cast<QWidget*>(rbIdentico.get()),
                       static_cast<QWidget*>(find), static_cast<QWidget*>(dbGrid)})
        m_keys->watch(w);

    using ui::connectGuarded;
    connectGuarded(B_OK.get(), &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });
    connectGuarded(B_Cancela.get(), &QToolButton::clicked, this, [this] { B_CancelaClick(B_Cancela); });
    connectGuarded(find, &QToolButton::clicked, this, [this, find] { B_LocalizarClick(find); });
    connectGuarded(searchEntry, &QAction::triggered, this,
                   [this, searchEntry] { B_LocalizarClick(searchEntry); });
    connectGuarded(OK1.get(), &QAction::triggered, this, [this] { B_OKClick(OK1); });
    connectGuarded(Cancela1.get(), &QAction::triggered, this, [this] { B_CancelaClick(Cancela1); });
    connectGuarded(wordEntry, &QAction::triggered, this, [this, wordEntry] { Localizar2Click(wordEntry); });
    connectGuarded(dbGrid, &grid::DBGrid::titleClicked, this,
                   [this](int column) { DBGrid1TitleClick(column); });
    connectGuarded(dbGrid, &QAbstractItemView::doubleClicked, this, [this, dbGrid] { B_OKClick(dbGrid); });
    connectGuarded(dbGrid, &QWidget::customContextMenuRequested, this, [this, dbGrid](const QPoint& at) {
        PopupMenu1->popup(dbGrid->viewport()->mapToGlobal(at));
    });
    // After the grid's own binding, so that the grid has its columns when ROWID is hidden; a query
    // that a caller opened before the controls were built has its ROWID hidden now.
    connectGuarded(Query, &db::Query::opened, this, [this] { hideRowId(); });
    if (Query->isActive())
        hideRowId();
    if (m_variant == Variant::Global5)
        connectGuarded(word, &QLineEdit::textChanged, this,
                       [find](const QString& text) { find->setEnabled(!text.isEmpty()); });
    addSearchDialogTranslations(siLang_Pesquisa);
}

WordSearchDialog::~WordSearchDialog() = default;

void WordSearchDialog::hideRowId() {
    if (m_variant != Variant::Global5)
        return;
    // The column is only hidden in the grid, so the query's fields keep the positions that
    // ResultField counts.
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        if (DBGrid1->column(i).fieldName().toUpper() == QLatin1String("ROWID"))
            DBGrid1->setColumnVisible(i, false);
    }
}

void WordSearchDialog::setLines(const std::function<QStringList(const QStringList&)>& rewrite) {
    const db::Statement& current = Query->statement();
    // Both rewrites finish before setStatement() replaces the statement that current refers to.
    // The function runs once per dialect, so it must not carry state from one call to the next.
    Query->setStatement(db::Statement(rewrite(current.lines(db::Dialect::Oracle)),
                                      rewrite(current.lines(db::Dialect::SQLite)), current.columnKinds()));
}

QVariant WordSearchDialog::openWith(const db::Statement& SQL, int ResultField, int DefaultField,
                                    int DefaultOperator, pgStyle Style, const QString& OrderField) {
    Query->close();
    const QString order = m_variant == Variant::Global5 ? OrderField : QString();
    Query->setStatement(db::Statement(LookupStatement::wrapped(SQL.text(db::Dialect::Oracle), order),
                                      LookupStatement::wrapped(SQL.text(db::Dialect::SQLite), order),
                                      SQL.columnKinds()));
    // The guard closes the query on each way out from here, exceptions included. The return value
    // is evaluated before the guard runs, so the field can still be read there.
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    readScreenfulOnOpen(DBGrid1);
    Query->open();
    const bool searchMode = Style == pgStyle::pgWordSearch;
    if (m_variant == Variant::Global5)
        B_Localizar->setVisible(searchMode);
    Panel1->setVisible(searchMode);
    // MenuKeys passes over disabled entries, so F3 cannot start a search while the panel is
    // hidden.
    Localizar1->setEnabled(searchMode);
    if (searchMode) {
        ComboBox1->clear();
        int rowId = -1;
        for (int i = 0; i < Query->fieldCount(); ++i) {
            ComboBox1->addItem(Query->field(i).name());
            if (Query->field(i).name().toUpper() == QLatin1String("ROWID"))
                rowId = i;
        }
        // DefaultField counts from 1 over all fields, ROWID included, so it is applied before
        // ROWID is removed. With ROWID, CODE, NAME and DefaultField 2, CODE is selected at index 1
        // and stays current when it moves to index 0.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (m_variant == Variant::Global5 && rowId >= 0)
            ComboBox1->removeItem(rowId);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    // showEvent() reads this tag during exec() to choose the focus, so it must be set first.
    setProperty("tag", searchMode ? 1 : 0);
    // The user may have searched or sorted since the query was opened, so its state is checked
    // again. An invalid QVariant tells the caller that there is no result.
    if (exec() != QDialog::Accepted || !Query->isActive() || Query->recNo() < 0)
        return {};
    // ResultField counts from 1: with three fields, 1 to 3 pass and 3 reads field(2).
    if (ResultField < 1 || ResultField > Query->fieldCount())
        throw db::DataSetError(QStringLiteral("Pesquisa: no column %1").arg(ResultField));
    return Query->field(ResultField - 1).value();
}

void WordSearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; the focus is then left where the user had it.
    if (event->spontaneous())
        return;
    if (property("tag").toInt() == 1 && Word_Search->isVisibleTo(this)) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void WordSearchDialog::B_OKClick(QObject*) {
    accept();
}

void WordSearchDialog::B_CancelaClick(QObject*) {
    reject();
}

void WordSearchDialog::B_LocalizarClick(QObject*) {
    {
        // The inner block ends the wait cursor before confirmSingleRow(), which may accept the
        // dialog or throw db::Abort.
        const ui::WaitCursor wait(Qt::BusyCursor);
        const QString line = whereLine();
        setLines([&line](const QStringList& lines) { return LookupStatement::withSearch(lines, line); });
        readScreenfulOnOpen(DBGrid1);
        Query->open();
    }
    if (m_variant == Variant::Global5)
        confirmSingleRow();
}

void WordSearchDialog::Localizar2Click(QObject*) {
    // In Global5 two or more rows make this call throw db::Abort, so the focus moves to the grid
    // only when it returns normally.
    B_LocalizarClick(Localizar2);
    DBGrid1->setFocus();
}

void WordSearchDialog::DBGrid1TitleClick(int Column) {
    const ui::WaitCursor wait(Qt::BusyCursor);
    // The name is copied before the statement changes, as the grid's columns follow the query.
    // Sorting does not call confirmSingleRow(), so a one-row list stays open.
    const QString field = DBGrid1->column(Column).fieldName();
    setLines([&field](const QStringList& lines) { return LookupStatement::withOrder(lines, field); });
    Query->open();
}

} // namespace korva::search
