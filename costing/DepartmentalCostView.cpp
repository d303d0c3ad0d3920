/*
 * Builds the departmental cost sub-page and leads from its current row to the movements behind it.
 * Each opening of the query first takes the parameters of the shared branch selection, then
 * formats the figures and sets the button according to whether there are rows. A click passes the
 * current row's cost object and description, with the branch filter, to the drill-down. The view
 * does not open the query itself.
 */
#include "DepartmentalCostView.h"

#include "BranchSelection.h"
#include "ResultDrillDown.h"
#include "ResultViewColumns.h"
#include "ResultViewWidgets.h"
#include "platform/db/Query.h"
#include "platform/grid/TableView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageTable.h"
#include "statements/ResultViewStatements.h"

#include <QToolButton>

namespace korva::costing {

using namespace resultwidgets;

// The sub-page must come first among the members, because the grid and the button are created on
// it. The branch selection and the drill-down are held by reference and must outlive this object.
DepartmentalCostView::DepartmentalCostView(QObject* owner, QTabWidget* closingPages,
                                           const BranchSelection& branches, const ResultDrillDown& drillDown)
    : QObject(owner)
    , tabCustoDepartamental(closingSubPage(closingPages, "tabCustoDepartamental", "Custo Departamental"))
    , Q_CustoDepartamental(query(this, "Q_CustoDepartamental", DepartmentalCost))
    , DS_CustoDepartamental(source(this, "DS_CustoDepartamental", Q_CustoDepartamental))
    , cxGridCustoDepartamentalDBTV(resultGrid(tabCustoDepartamental, "cxGridCustoDepartamentalDBTV",
                                              ResultViewColumns::departmentalCost(), DS_CustoDepartamental))
    , btnDetalhesCustoDepartamental(drillDownButton(tabCustoDepartamental, "btnDetalhesCustoDepartamental",
                                                    "Detalhes Custo Departamental"))
    , m_branches(branches)
    , m_drillDown(drillDown) {
    setObjectName(QStringLiteral("DepartmentalCostView"));
    layOutWithButton(tabCustoDepartamental, cxGridCustoDepartamentalDBTV, btnDetalhesCustoDepartamental);
    Q_CustoDepartamental->on.beforeOpen = [this](db::Query& q) { Q_CustoDepartamentalBeforeOpen(q); };
    // The handlers go through the query's events, so whoever opens it, the parameters and the
    // button's state follow.
    Q_CustoDepartamental->on.afterOpen = [this](db::Query& q) { Q_CustoDepartamentalAfterOpen(q); };
    ui::connectGuarded(btnDetalhesCustoDepartamental, &QToolButton::clicked, this,
                       [this] { btnDetalhesCustoDepartamentalClick(btnDetalhesCustoDepartamental); });
}

void DepartmentalCostView::addTranslations(ui::LanguageTable& table) const {
    table.addText(tabCustoDepartamental->objectName(),
                  {"Custo Departamental", "Costo departamental", "Departmental cost"});
    table.addHint(
        btnDetalhesCustoDepartamental->objectName(),
        {"Detalhes Custo Departamental", "Detalles del costo departamental", "Departmental cost details"});
    ResultViewColumns::departmentalCost().addTranslations(table, cxGridCustoDepartamentalDBTV->objectName());
}

void DepartmentalCostView::Q_CustoDepartamentalBeforeOpen(db::Query& DataSet) {
    m_branches.bindResultParams(DataSet);
}

void DepartmentalCostView::Q_CustoDepartamentalAfterOpen(db::Query& DataSet) {
    setFigureFormat(DataSet, {"CUSTOS_DIRETOS", "CUSTOS_INDIRETOS", "TOTAL"}, FigureFormat::Amount);
    // Without a row there is no cost object to open, so an empty result disables the button.
    btnDetalhesCustoDepartamental->setEnabled(!DataSet.isEmpty());
}

void DepartmentalCostView::btnDetalhesCustoDepartamentalClick(QObject*) {
    // This method is public and can be called without a click, so it checks the button's state
    // itself before reading the row.
    if (!btnDetalhesCustoDepartamental->isEnabled())
        return;
    // The description keeps its indentation blanks in the caption.
    m_drillDown.openCostObject(
        Q_CustoDepartamental->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asDouble(),
        m_branches.branchFilter(), Q_CustoDepartamental->fieldByName(QStringLiteral("DESCRICAO")).asString());
}

} // namespace korva::costing
