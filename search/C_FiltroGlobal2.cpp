/*
 * Lets the user build selection criteria as rows of an in-memory query and applies them to a list
 * query. The constructor makes the widgets, the criteria query and the translated texts; Filtro
 * then reads the list query's columns and parameter values, opens the criteria and runs the
 * dialog. The insert and delete buttons and the grid work on the same Q_Criterio. After acceptance
 * criteriaOf turns its rows into plain values for FilterApplier, whose result sets OK, shows a
 * message or ends in db::Abort. CampoDefault has to be set before a row is inserted, because the
 * after-insert handler reads it.
 */
#include "C_FiltroGlobal2.h"

#include "CriteriaGrid.h"
#include "SearchTexts.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WindowLook.h"
#include "statements/FilterApplier.h"
#include "statements/FilterComposer.h"
#include "statements/FilterStatements.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

namespace {

using ui::named;

// Cached updates keep posted rows inside the query, so criteria can be edited without a table
// being written.
db::Query* criteriaQuery(QObject* owner) {
    auto* query = named(new db::Query(owner), QStringLiteral("Q_Criterio"));
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setCachedUpdates(true);
    query->setStatement(framework::FilterCriteria);
    return query;
}

// Each of the three statements is nothing but an SQL comment: the query gets an update object to
// be editable with, and nothing in it changes data.
db::UpdateSql* criteriaUpdates(QObject* owner, db::Query* criteria) {
    auto* update = named(new db::UpdateSql(owner), QStringLiteral("Upd_Criterio"));
    update->modifySql = db::Statement({QStringLiteral("/* inserido para permitir alterar */")});
    update->insertSql = db::Statement({QStringLiteral("/* inserido para permitir inserir */")});
    update->deleteSql = db::Statement({QStringLiteral("/* inserido para permitir excluir */")});
    criteria->setUpdateObject(update);
    return update;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text) {
    return named(new QLabel(text, parent), name);
}

// Returns the rows in query order and leaves the cursor past the last one. A closed query gives an
// empty list.
std::vector<search::FilterCriterion> criteriaOf(db::Query& q) {
    // A row still being edited is posted first, so that its last typed values are in the result.
    // The second test is needed because a closed query is not in Browse either.
    if (q.state() != db::Query::State::Browse && q.isActive())
        q.post();
    std::vector<search::FilterCriterion> criteria;
    if (!q.isActive())
        return criteria;
    // Reads from whichever row is current, so the same lambda serves every step of the loop below.
    const auto text = [&q](const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); };
    for (q.first(); !q.eof(); q.next())
        criteria.push_back(
            {text("CONECTOR"), text("CAMPO"), text("OPERADOR"), text("VALOR1"), text("VALOR2")});
    return criteria;
}

} // namespace

// The initialisers rely on the declaration order in the header: the strip comes before its
// buttons, DBNavigator1 before the two buttons parented to it, and Q_Criterio before the update
// object attached to it.
TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent)
    : QDialog(parent)
    , m_strip(this)
    , B_OK(m_strip.addSpeedButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString()))
    , B_Cancela(m_strip.addSpeedButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString()))
    , Label1(label(this, QStringLiteral("Label1"), QStringLiteral("Critério de Seleção")))
    , lblCampo(label(this, QStringLiteral("lblCampo"), QStringLiteral("Campo")))
    , lblOperador(label(this, QStringLiteral("lblOperador"), QStringLiteral("Operador")))
    , lblValor(label(this, QStringLiteral("lblValor"), QStringLiteral("Valor")))
    , DBNavigator1(named(new QFrame(this), QStringLiteral("DBNavigator1")))
    , nbInsert(named(new QToolButton(DBNavigator1), QStringLiteral("nbInsert")))
    , nbDelete(named(new QToolButton(DBNavigator1), QStringLiteral("nbDelete")))
    , DBCtrlGrid1(new search::CriteriaGrid(this))
    , Q_Criterio(criteriaQuery(this))
    , Upd_Criterio(criteriaUpdates(this, Q_Criterio))
    , siLang_F_FiltroGlobal2(this)
    , m_headings(new QHBoxLayout) {
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(QStringLiteral("Filtro"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ui::WindowLook::applyDesignFont(this);

    nbInsert->setText(QStringLiteral("+"));
    nbInsert->setToolTip(QStringLiteral("Inserir registro"));
    nbDelete->setText(QStringLiteral("-"));
    nbDelete->setToolTip(QStringLiteral("Excluir registro"));
    auto* navigator = new QHBoxLayout(DBNavigator1);
    navigator->setContentsMargins(0, 0, 0, 0);
    navigator->addWidget(nbInsert);
    navigator->addWidget(nbDelete);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(m_strip.Panel_ToolBar);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 4, 8, 0);
    top->addWidget(Label1);
    top->addStretch(1);
    top->addWidget(DBNavigator1);
    layout->addLayout(top);
    // The headings stand over their columns, whose widths follow what the lists hold.
    m_headings->setSpacing(0);
    m_headings->addWidget(lblCampo);
    m_headings->addWidget(lblOperador);
    m_headings->addWidget(lblValor);
    m_headings->addStretch(1);
    layout->addLayout(m_headings);
    layout->addWidget(DBCtrlGrid1);
    // The window takes its size from the layout and cannot be resized by hand, so it follows the
    // grid when the column names change its width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DBCtrlGrid1->setMinimumWidth(620);

    // Set before the query is first opened, so that inserted rows get their default connector,
    // operator and column.
    Q_Criterio->on.afterInsert = [this](db::Query& q) { Q_CriterioAfterInsert(q); };
    // The criteria keep their Portuguese values; the lists show them in the active language.
    DBCtrlGrid1->setShownValue([this](const QString& value) {
        // The text is looked up when a value is shown, not here, so the entries may be added
        // further down. "IGUAL", for example, is looked up as "VALOR IGUAL".
        const QString shown = siLang_F_FiltroGlobal2.string(QStringLiteral("VALOR ") + value);
        // A value without an entry is shown unchanged.
        return shown.isEmpty() ? value : shown;
    });
    DBCtrlGrid1->setDataSet(Q_Criterio);

    using ui::connectGuarded;
    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(B_Cancela); });
    connectGuarded(nbInsert, &QToolButton::clicked, this, [this] { nbInsertClick(nbInsert); });
    connectGuarded(nbDelete, &QToolButton::clicked, this, [this] { nbDeleteClick(nbDelete); });

    ui::LanguageTable& table = siLang_F_FiltroGlobal2;
    search::addSearchDialogTranslations(table);
    table.addWindowTitle({"Filtro", "Filtro", "Filter"});
    table.addText(QStringLiteral("Label1"),
                  {"Critério de Seleção", "Criterio de selección", "Selection criteria"});
    table.addText(QStringLiteral("lblCampo"), {"Campo", "Campo", "Field"});
    table.addText(QStringLiteral("lblOperador"), {"Operador", "Operador", "Operator"});
    table.addText(QStringLiteral("lblValor"), {"Valor", "Valor", "Value"});
    table.addHint(QStringLiteral("nbInsert"), {"Inserir registro", "Insertar registro", "Insert record"});
    table.addHint(QStringLiteral("nbDelete"), {"Excluir registro", "Borrar registro", "Delete record"});
    table.addString(QStringLiteral("IDS_0"), {search::FilterComposer::invalidCriterionMessage(),
                                              QStringLiteral("¡Error en el criterio de selección!"),
                                              QStringLiteral("Error in the selection criteria!")});
    table.addString(QStringLiteral("IDS_1"),
                    {search::FilterComposer::invalidDateMessage(),
                     QStringLiteral("¡Fecha inválida!\n\rFormato válido: DD/MM/AAAA"),
                     QStringLiteral("Invalid date!\n\rValid format: DD/MM/YYYY")});
    // The prefix must match the one used in the setShownValue lambda, or the lists fall back to
    // the stored values.
    for (const auto& [value, texts] : search::criterionValueTexts())
        table.addString(QStringLiteral("VALOR ") + value, texts);
    alignHeadings();
}

// Sets the heading widths from the distance between the columns' left edges. With edges at 30, 230
// and 330, lblCampo becomes 200 wide and lblOperador 100; lblValor keeps its own width and the
// stretch takes the rest. It has to run again whenever the lists get new contents.
void TF_FiltroGlobal2::alignHeadings() {
    const search::CriteriaGrid::ColumnWidths widths = DBCtrlGrid1->columnWidths();
    m_headings->setContentsMargins(widths.campoLeft, 0, 8, 0);
    lblCampo->setFixedWidth(widths.operadorLeft - widths.campoLeft);
    lblOperador->setFixedWidth(widths.valorLeft - widths.operadorLeft);
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

void TF_FiltroGlobal2::Filtro(db::Query& MTable) {
    const std::vector<search::FilterField> fields = search::FilterApplier::fieldsOf(MTable);
    QStringList names;
    for (const search::FilterField& field : fields)
        names << field.name;
    // Gives an empty name when the list query has no fields.
    CampoDefault = names.value(0);
    DBCtrlGrid1->setFieldNames(names, m_fieldCaptions);
    alignHeadings();
    ParametersValues = search::FilterApplier::parameterValues(MTable);
    // Clears the values on every way out: cancel, normal return and the Abort below.
    const auto clearParameters = qScopeGuard([this] { ParametersValues.clear(); });

    // A query that is already open keeps its rows, which may be criteria the caller copied in
    // beforehand.
    if (!Q_Criterio->isActive())
        Q_Criterio->open();
    Q_Criterio->first();
    // Both flags are reset before the dialog runs, so a cancel leaves them false even when the
    // object is used again.
    OK = false;
    Confirmado = false;
    if (exec() != QDialog::Accepted)
        return;
    // Set before the criteria are applied, so it stays true when they are refused or Abort is
    // thrown.
    Confirmado = true;

    using search::FilterApplier;
    switch (FilterApplier::apply(MTable, criteriaOf(*Q_Criterio), ParametersValues)) {
    case FilterApplier::Result::Applied:
        OK = true;
        break;
    // A refused set returns normally with OK false, unlike an invalid date, which leaves by
    // exception.
    case FilterApplier::Result::CheckFailed:
        ui::MessageService::instance().error(siLang_F_FiltroGlobal2.string(QStringLiteral("IDS_0")));
        break;
    case FilterApplier::Result::InvalidDate:
        ui::MessageService::instance().error(siLang_F_FiltroGlobal2.string(QStringLiteral("IDS_1")));
        // Unwinds past the caller's code after Filtro unless the caller catches it; OK is still
        // false and Confirmado true.
        throw db::Abort();
    }
}

void TF_FiltroGlobal2::B_OKClick(QObject*) {
    accept();
}

void TF_FiltroGlobal2::B_CancelaClick(QObject*) {
    reject();
}

void TF_FiltroGlobal2::nbInsertClick(QObject*) {
    if (!Q_Criterio->isActive())
        Q_Criterio->open();
    // Finishes the row in progress before a new one is started.
    if (Q_Criterio->state() != db::Query::State::Browse)
        Q_Criterio->post();
    // The insert runs Q_CriterioAfterInsert, so the row already has its defaults when it is posted
    // straight after. The query is back in Browse before the grid is refreshed.
    Q_Criterio->insert();
    Q_Criterio->post();
    DBCtrlGrid1->refresh();
}

// A negative recNo means there is no current row; then nothing is deleted and the grid is just
// redrawn.
void TF_FiltroGlobal2::nbDeleteClick(QObject*) {
    // The navigator's delete asks no confirmation.
    if (Q_Criterio->isActive() && Q_Criterio->recNo() >= 0)
        Q_Criterio->deleteRecord();
    DBCtrlGrid1->refresh();
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(db::Query& DataSet) {
    DataSet.fieldByName(QStringLiteral("CONECTOR")).setValue(QStringLiteral("E"));
    DataSet.fieldByName(QStringLiteral("OPERADOR")).setValue(QStringLiteral("IGUAL"));
    // A column that is already filled in is kept; one holding just blanks counts as empty.
    if (DataSet.fieldByName(QStringLiteral("CAMPO")).asString().trimmed().isEmpty())
        DataSet.fieldByName(QStringLiteral("CAMPO")).setValue(CampoDefault);
}

} // namespace korva
