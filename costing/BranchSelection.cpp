/*
 * Holds the branch list and the two selectors that show it, one on each page. Both use the same
 * data source, and the list's current row counts as the chosen branch for whatever asks. Result
 * queries take their period and branch from here as they open, so reopenAtHeadOffice has to run
 * before them.
 */
#include "BranchSelection.h"

#include "ResultViewWidgets.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LanguageTable.h"
#include "statements/ResultViewStatements.h"

#include <QLabel>

namespace korva::costing {

using ui::named;
using namespace resultwidgets;

// The period comes as a function called at each binding, so a query opened later sees the record
// current at that time.
BranchSelection::BranchSelection(QObject* owner, QWidget* calculationBox, QWidget* closingPage,
                                 PeriodRecord period)
    : QObject(owner)
    , Q_Filial(query(this, "Q_Filial", BranchList))
    , DS_Filial(source(this, "DS_Filial", Q_Filial))
    , lblFilialApuracao(named(new QLabel(QStringLiteral("Empresa"), calculationBox), "lblFilialApuracao"))
    , cmbFilialApuracao(branchSelector(calculationBox, "cmbFilialApuracao", DS_Filial))
    , lblFilialFechamento(named(new QLabel(QStringLiteral("Empresa"), closingPage), "lblFilialFechamento"))
    , cmbFilialFechamento(branchSelector(closingPage, "cmbFilialFechamento", DS_Filial))
    , m_period(std::move(period)) {
    setObjectName(QStringLiteral("BranchSelection"));
    Q_Filial->on.beforeOpen = [this](db::Query& q) { Q_FilialBeforeOpen(q); };
}

void BranchSelection::reopenAtHeadOffice() {
    // Closing first forces a new reading, with the company of the present period bound by the
    // before-open handler.
    Q_Filial->close();
    Q_Filial->open();
    Q_Filial->first();
    // The first row's key is taken once, before either selector is set, so both receive the same
    // value.
    const QVariant matriz = Q_Filial->fieldByName(QStringLiteral("CODIGO_EMPRESA_FILIAL")).value();
    cmbFilialApuracao->setKeyValue(matriz);
    cmbFilialFechamento->setKeyValue(matriz);
}

// Throws instead of returning a number such as 0, which a result query would take for a branch
// code.
double BranchSelection::branchFilter() const {
    if (!Q_Filial->isActive() || Q_Filial->recNo() < 0)
        throw db::DataSetError(QStringLiteral("Q_Filial: no branch is chosen"));
    return Q_Filial->fieldByName(QStringLiteral("CODIGO_EMPRESA_FILIAL")).asDouble();
}

// Same test as branchFilter, but gives an invalid QVariant instead of throwing, for callers that
// only pass the key on to a selector.
QVariant BranchSelection::chosenBranch() const {
    return Q_Filial->isActive() && Q_Filial->recNo() >= 0
               ? Q_Filial->fieldByName(QStringLiteral("CODIGO_EMPRESA_FILIAL")).value()
               : QVariant();
}

void BranchSelection::bindResultParams(db::Query& view) const {
    view.paramByName(QStringLiteral("ID_APURACAO_CUSTO"))
        .setNumber(m_period().fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble());
    // Here CODIGO_EMPRESA takes the chosen branch, whereas the branch list's parameter of that
    // name takes the period's company.
    view.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(branchFilter());
}

void BranchSelection::addTranslations(ui::LanguageTable& table) const {
    table.addText(lblFilialApuracao->objectName(), {"Empresa", "Empresa", "Company"});
    table.addText(lblFilialFechamento->objectName(), {"Empresa", "Empresa", "Company"});
}

void BranchSelection::Q_FilialBeforeOpen(db::Query& DataSet) {
    DataSet.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setNumber(m_period().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asDouble());
}

} // namespace korva::costing
