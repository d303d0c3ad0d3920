#include "WordSearchDialog.h"

#include "MenuKeys.h"
#include "SearchTexts.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowLook.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::search {

namespace {

using ui::named;

QAction* entry(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key) {
    auto* action = named(new QAction(caption, menu), name);
    action->setShortcut(key);
    menu->addAction(action);
    return action;
}

QToolButton* panelButton(QWidget* parent, const QString& caption) {
    auto* button = named(new QToolButton(parent), QStringLiteral("B_Localizar"));
    button->setText(caption);
    return button;
}

} // namespace

WordSearchDialog::WordSearchDialog(Variant variant, QWidget* parent)
    : QDialog(parent)
    , m_variant(variant)
    , m_strip(this)
    , B_OK(m_strip.addSpeedButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString()))
    , B_Cancela(m_strip.addSpeedButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString()))
    , B_Localizar(variant == Variant::Global5
                      ? m_strip.addSpeedButton(QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"),
                                               QStringLiteral("Localiza um registro"))
                      : nullptr)
    , Panel1(named(new QFrame(this), QStringLiteral("Panel1")))
    , ComboBox1(named(new QComboBox(Panel1), QStringLiteral("ComboBox1")))
    , ComboBox2(named(new QComboBox(Panel1), QStringLiteral("ComboBox2")))
    , Word_Search(named(new QLineEdit(Panel1), QStringLiteral("Word_Search")))
    , rbMaiusculas(
          named(new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1), QStringLiteral("rbMaiusculas")))
    , rbMinusculas(
          named(new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1), QStringLiteral("rbMinusculas")))
    , rbIdentico(named(new QRadioButton(QStringLiteral("&Idêntico"), Panel1), QStringLiteral("rbIdentico")))
    , Query(named(new db::Query(this), QStringLiteral("Query")))
    , DataSource1(named(new db::DataSource(this), QStringLiteral("DataSource1")))
    , DBGrid1(named(new grid::DBGrid(this), QStringLiteral("DBGrid1")))
    , PopupMenu1(named(new QMenu(this), QStringLiteral("PopupMenu1")))
    , Localizar1(
          entry(PopupMenu1, QStringLiteral("Localizar1"),
                variant == Variant::Global5 ? QStringLiteral("&Localizar") : QStringLiteral("&Pesquisar"),
                QKeySequence(Qt::Key_F3)))
    , OK1((PopupMenu1->addSeparator(),
           entry(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return))))
    , Cancela1(entry(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                     QKeySequence(Qt::Key_Escape)))
    , PopupMenu2(named(new QMenu(this), QStringLiteral("PopupMenu2")))
    , Localizar2(entry(PopupMenu2, QStringLiteral("Localizar2"), QStringLiteral("Localizar"),
                       QKeySequence(Qt::Key_Return)))
    , m_keys(new MenuKeys(this))
    , siLang_Pesquisa(this) {
    setWindowTitle(QStringLiteral("Pesquisa "));
    ui::WindowLook::applyDesignFont(this);
    resize(560, 400);
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1->setDataSet(Query);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    fillOperators(ComboBox2,
                  variant == Variant::Global5 ? LookupStatement::operators5() : LookupStatement::operators2(),
                  siLang_Pesquisa);
    rbMaiusculas->setChecked(true);

    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 4);
    panel->addWidget(ComboBox1);
    panel->addWidget(ComboBox2);
    panel->addWidget(Word_Search, 1);
    panel->addWidget(rbMaiusculas);
    panel->addWidget(rbMinusculas);
    panel->addWidget(rbIdentico);
    QToolButton* const search = variant == Variant::Global5 ? B_Localizar : panelButton(Panel1, "&Pesquisar");
    if (variant == Variant::Global2)
        panel->addWidget(search);
    else
        B_Localizar->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_strip.Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    // The grid's menu is also the dialog's; the search menu sits on the search panel
    // (TF_PesquisaGlobal2) or on the word box alone (TF_PesquisaGlobal5).
    for (QAction* a : {Localizar1, OK1, Cancela1}) {
        m_keys->attach(DBGrid1, a);
        m_keys->attach(this, a);
    }
    m_keys->attach(variant == Variant::Global5 ? static_cast<QWidget*>(Word_Search) : Panel1, Localizar2);
    for (QWidget* w : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2),
                       static_cast<QWidget*>(Word_Search), static_cast<QWidget*>(rbMaiusculas),
                       static_cast<QWidget*>(rbMinusculas), static_cast<QWidget*>(rbIdentico),
                       static_cast<QWidget*>(search), static_cast<QWidget*>(DBGrid1)})
        m_keys->watch(w);

    using ui::connectGuarded;
    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(B_Cancela); });
    connectGuarded(search, &QToolButton::clicked, this, [this, search] { B_LocalizarClick(search); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { B_LocalizarClick(Localizar1); });
    connectGuarded(OK1, &QAction::triggered, this, [this] { B_OKClick(OK1); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this] { B_CancelaClick(Cancela1); });
    connectGuarded(Localizar2, &QAction::triggered, this, [this] { Localizar2Click(Localizar2); });
    connectGuarded(DBGrid1, &grid::DBGrid::titleClicked, this,
                   [this](int column) { DBGrid1TitleClick(column); });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OKClick(DBGrid1); });
    connectGuarded(DBGrid1, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connectGuarded(Query, &db::Query::opened, this, [this] { hideRowId(); });
    if (variant == Variant::Global5)
        connectGuarded(Word_Search, &QLineEdit::textChanged, this,
                       [this](const QString& text) { B_Localizar->setEnabled(!text.isEmpty()); });
    addSearchDialogTranslations(siLang_Pesquisa);
}

WordSearchDialog::~WordSearchDialog() = default;

CaseOption WordSearchDialog::caseOption() const {
    if (rbMinusculas->isChecked())
        return CaseOption::Minusculas;
    if (rbIdentico->isChecked())
        return CaseOption::Identico;
    return CaseOption::Maiusculas;
}

void WordSearchDialog::hideRowId() {
    if (m_variant != Variant::Global5)
        return;
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        if (DBGrid1->column(i).fieldName().toUpper() == QLatin1String("ROWID"))
            DBGrid1->setColumnVisible(i, false);
    }
}

void WordSearchDialog::setLines(const std::function<QStringList(const QStringList&)>& rewrite) {
    const db::Statement& current = Query->statement();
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
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    Query->open();
    const bool searchMode = Style == pgStyle::pgWordSearch;
    if (B_Localizar)
        B_Localizar->setVisible(searchMode);
    Panel1->setVisible(searchMode);
    Localizar1->setEnabled(searchMode);
    if (searchMode) {
        ComboBox1->clear();
        int rowId = -1;
        for (int i = 0; i < Query->fieldCount(); ++i) {
            ComboBox1->addItem(Query->field(i).name());
            if (Query->field(i).name().toUpper() == QLatin1String("ROWID"))
                rowId = i;
        }
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (m_variant == Variant::Global5 && rowId >= 0)
            ComboBox1->removeItem(rowId);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    setProperty("tag", searchMode ? 1 : 0);
    if (exec() != QDialog::Accepted || !Query->isActive() || Query->recNo() < 0)
        return {};
    if (ResultField < 1 || ResultField > Query->fieldCount())
        throw db::DataSetError(QStringLiteral("Pesquisa: no column %1").arg(ResultField));
    return Query->field(ResultField - 1).value();
}

void WordSearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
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
        const ui::WaitCursor wait(Qt::BusyCursor);
        const QString line = LookupStatement::whereLine(ComboBox1->currentText(), currentOperator(ComboBox2),
                                                        Word_Search->text(), caseOption());
        setLines([&line](const QStringList& lines) { return LookupStatement::withSearch(lines, line); });
        Query->open();
    }
    if (m_variant != Variant::Global5 || Query->fetchedCount() == 0)
        return;
    // The single-row rule: stop stepping at the second row.
    Query->first();
    Query->next();
    if (!Query->eof()) {
        Query->first();
        throw db::Abort();
    }
    Query->first();
    accept();
}

void WordSearchDialog::Localizar2Click(QObject*) {
    B_LocalizarClick(Localizar2);
    DBGrid1->setFocus();
}

void WordSearchDialog::DBGrid1TitleClick(int Column) {
    const ui::WaitCursor wait(Qt::BusyCursor);
    const QString field = DBGrid1->column(Column).fieldName();
    setLines([&field](const QStringList& lines) { return LookupStatement::withOrder(lines, field); });
    Query->open();
}

} // namespace korva::search
