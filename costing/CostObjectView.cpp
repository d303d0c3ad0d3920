/*
 * Wires the query, data source and grid for the costs by cost object, and hooks the query's open
 * events so that the branch is bound before each opening and the amounts are formatted after it.
 */
#include "CostObjectView.h"

#include "BranchSelection.h"
#include "ResultViewColumns.h"
#include "ResultViewWidgets.h"
#include "platform/db/Query.h"
#include "platform/grid/TableView.h"
#include "statements/ResultViewStatements.h"

namespace korva::costing {

using namespace resultwidgets;

// The members build on each other in declaration order: the source takes the query and the grid
// takes the source. The branch selection is kept by reference and must outlive the view.
CostObjectView::CostObjectView(QObject* owner, QWidget* box, const BranchSelection& branches)
    : QObject(owner)
    , Q_Apuracao(query(this, "Q_Apuracao", CostByCostObject))
    , DS_Apuracao(source(this, "DS_Apuracao", Q_Apuracao))
    , cxGridApuracaoDBTV(resultGrid(box, "cxGridApuracaoDBTV", ResultViewColumns::costObjects(), DS_Apuracao))
    , m_branches(branches) {
    setObjectName(QStringLiteral("CostObjectView"));
    Q_Apuracao->on.beforeOpen = [this](db::Query& q) { Q_ApuracaoBeforeOpen(q); };
    Q_Apuracao->on.afterOpen = [this](db::Query& q) { Q_ApuracaoAfterOpen(q); };
}

void CostObjectView::addTranslations(ui::LanguageTable& table) const {
    ResultViewColumns::costObjects().addTranslations(table, cxGridApuracaoDBTV->objectName());
}

void CostObjectView::Q_ApuracaoBeforeOpen(db::Query& DataSet) {
    m_branches.bindResultParams(DataSet);
}

void CostObjectView::Q_ApuracaoAfterOpen(db::Query& DataSet) {
    setFigureFormat(DataSet, {"Custo_Direto", "Custo_Indireto"}, FigureFormat::Amount);
}

} // namespace korva::costing
