/*
 * Builds a closing sub-page from a query, its grid and a drill-down button, and ties them together
 * through the query's events. Before an opening the period and branch are bound; after it the
 * figures get their formats and the button follows whether rows came. Nothing here opens the
 * query: the owner decides when.
 */
#include "ApportionmentGroupsView.h"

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

// The branch selection and drill-down are kept by reference and used in later events, so both must
// outlive this object.
ApportionmentGroupsView::ApportionmentGroupsView(QObject* owner, QTabWidget* closingPages,
                                                 const BranchSelection& branches,
                                                 const ResultDrillDown& drillDown)
    : QObject(owner)
    , tabRateios(closingSubPage(closingPages, "tabRateios", "Rateios"))
    , Q_Rateio(query(this, "Q_Rateio", ApportionmentGroups))
    , DS_Rateio(source(this, "DS_Rateio", Q_Rateio))
    , cxGridRateioDBTV(
          resultGrid(tabRateios, "cxGridRateioDBTV", ResultViewColumns::apportionmentGroups(), DS_Rateio))
    , btnDetalhesRateio(drillDownButton(tabRateios, "btnDetalhesRateio", "Detalhes Rateios"))
    , m_branches(branches)
    , m_drillDown(drillDown) {
    setObjectName(QStringLiteral("ApportionmentGroupsView"));
    layOutWithButton(tabRateios, cxGridRateioDBTV, btnDetalhesRateio);
    // Both handlers must be in place before the first opening, or the query would run without its
    // parameters.
    Q_Rateio->on.beforeOpen = [this](db::Query& q) { Q_RateioBeforeOpen(q); };
    Q_Rateio->on.afterOpen = [this](db::Query& q) { Q_RateioAfterOpen(q); };
    ui::connectGuarded(btnDetalhesRateio, &QToolButton::clicked, this,
                       [this] { btnDetalhesRateioClick(btnDetalhesRateio); });
}

void ApportionmentGroupsView::addTranslations(ui::LanguageTable& table) const {
    // Texts are found by object name, in the order Portuguese, Spanish, English.
    table.addText(tabRateios->objectName(), {"Rateios", "Prorrateos", "Apportionments"});
    table.addHint(btnDetalhesRateio->objectName(),
                  {"Detalhes Rateios", "Detalles de los prorrateos", "Apportionment details"});
    ResultViewColumns::apportionmentGroups().addTranslations(table, cxGridRateioDBTV->objectName());
}

// Binding throws when no branch is chosen, so the branch list must be open on a row first.
void ApportionmentGroupsView::Q_RateioBeforeOpen(db::Query& DataSet) {
    m_branches.bindResultParams(DataSet);
}

void ApportionmentGroupsView::Q_RateioAfterOpen(db::Query& DataSet) {
    setFigureFormat(DataSet,
                    {"CUSTOS_DIRETOS", "CUSTOS_INDIRETOS", "TRANSFEREIDOS", "TOTAL", "CUSTOS_RATEADOS"},
                    FigureFormat::Amount);
    setFigureFormat(DataSet, {"PERCENTUAL_DISTRIBUIR"}, FigureFormat::Percent);
    // An empty result leaves no current group to open, so the button goes off until a later
    // opening brings rows.
    btnDetalhesRateio->setEnabled(!DataSet.isEmpty());
}

void ApportionmentGroupsView::btnDetalhesRateioClick(QObject*) {
    // A disabled button sends no clicks, but this method is public and can be called directly; the
    // check keeps it from reading fields without a row.
    if (!btnDetalhesRateio->isEnabled())
        return;
    // The group's id and caption come from the grid query's current row, the branch from the
    // selection.
    m_drillDown.openGroup(Q_Rateio->fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asDouble(),
                          m_branches.branchFilter(),
                          Q_Rateio->fieldByName(QStringLiteral("DESCRICAO")).asString());
}

} // namespace korva::costing
