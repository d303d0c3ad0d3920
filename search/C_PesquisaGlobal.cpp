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

QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;

namespace {

using ui::named;

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* button = named(new QRadioButton(caption, parent), name);
    button->setToolTip(tip);
    return button;
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : LookupDialog(parent, {QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar")},
                   {QStringLiteral("Localizar1"), QStringLiteral("&Localizar")})
    , Label1(named(new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1), QStringLiteral("Label1")))
    , rbConteudo(option(Panel1, QStringLiteral("rbConteudo"), QStringLiteral("Conteúdo"),
                        QStringLiteral("Considera o conteúdo do campo para executar a pesquisa")))
    , rbIniciado(option(Panel1, QStringLiteral("rbIniciado"), QStringLiteral("Iniciado por"),
                        QStringLiteral("Considera o início do campo para executar a pesquisa")))
    , rbFinalizado(option(Panel1, QStringLiteral("rbFinalizado"), QStringLiteral("Finalizado por"),
                          QStringLiteral("Considera o final do campo para executar a pesquisa")))
    , B_Pesquisar(named(new QToolButton(Panel1), QStringLiteral("B_Pesquisar")))
    , DBGrid1(named(new grid::DBGrid(this), QStringLiteral("DBGrid1")))
    , Pesquisar1(m_searchEntry)
    , Localizar1(m_wordEntry) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    resize(560, 400);
    DBGrid1->setDataSource(DataSource1);
    B_Pesquisar->setText(QStringLiteral("&Pesquisar"));
    rbConteudo->setChecked(true);

    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(rbConteudo),
                       static_cast<QWidget*>(rbIniciado), static_cast<QWidget*>(rbFinalizado)})
        panelRow()->addWidget(w);
    panelRow()->addWidget(Word_Search, 1);
    panelRow()->addWidget(B_Pesquisar);
    layOut({Panel1, DBGrid1}, DBGrid1);

    // The grid menu is on the grid only: F3 and Esc work from the grid alone.
    for (QAction* a : {Pesquisar1, OK1, Cancela1})
        m_keys->attach(DBGrid1, a);
    m_keys->attach(Panel1, Localizar1);
    for (QWidget* w : {static_cast<QWidget*>(rbConteudo), static_cast<QWidget*>(rbIniciado),
                       static_cast<QWidget*>(rbFinalizado), static_cast<QWidget*>(Word_Search),
                       static_cast<QWidget*>(B_Pesquisar)})
        m_keys->watch(w);
    m_keys->swallowUnmatched(QKeySequence(Qt::Key_Escape));

    using ui::connectGuarded;
    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { accept(); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { reject(); });
    connectGuarded(B_Pesquisar, &QToolButton::clicked, this, [this] { B_PesquisarClick(B_Pesquisar); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { B_PesquisarClick(Pesquisar1); });
    connectGuarded(OK1, &QAction::triggered, this, [this] { accept(); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this] { reject(); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] {
        B_PesquisarClick(Localizar1);
        DBGrid1->setFocus();
    });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
    connectGuarded(DBGrid1, &grid::DBGrid::titleClicked, this,
                   [this](int column) { SortGridByColumn(DBGrid1, column); });
    search::addSearchDialogTranslations(siLang_Pesquisa);
    siLang_Pesquisa.addString(QStringLiteral("IDS_0"),
                              {"Erro no filtro!", "¡Error en el filtro!", "Error in the filter!"});
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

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
    Query->close();
    readScreenfulOnOpen(DBGrid1);
    Query->open();
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::guarded(this, [this] {
        Pesquisar1->setEnabled(WordSearch);
        Word_Search->clear();
        Panel1->setVisible(WordSearch);
        if (WordSearch) {
            Word_Search->setFocus();
            Query->paramByName(QStringLiteral("WordSearch")).setText(pattern(QString()));
        }
        Query->close();
        readScreenfulOnOpen(DBGrid1);
        Query->open();
    });
}

QVariant TF_PesquisaGlobal::Open() {
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    if (exec() != QDialog::Accepted || !Query->isActive() || Query->recNo() < 0)
        return {};
    QVariantList values;
    for (int i = 0; i < Query->fieldCount(); ++i)
        values << Query->field(i).value();
    Results = values;
    return Results.value(ResultField - 1);
}

QVariant TF_PesquisaGlobal::GetResults(int index) const {
    return Results.value(index - 1);
}

void TF_PesquisaGlobal::SortGridByColumn(grid::DBGrid* grid, int Column) {
    const ui::WaitCursor wait(Qt::BusyCursor);
    db::Query* const query = grid->dataSet();
    if (query == nullptr)
        return;
    const db::Statement before = query->statement();
    const QString field = grid->column(Column).fieldName();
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
        query->setStatement(before);
        query->close();
        query->open();
        throw db::Abort();
    }
}

} // namespace korva
