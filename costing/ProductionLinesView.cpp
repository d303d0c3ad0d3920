/*
 * Builds the production lines sub-page: a query feeds a data source, which feeds a banded grid
 * laid out by the shared column declarations. The constructor wires these parts but opens nothing.
 * Whenever the query opens, one handler first binds the current branch selection and another then
 * sets the number formats of the result.
 */
#include "ProductionLinesView.h"

#include "BranchSelection.h"
#include "ResultViewColumns.h"
#include "ResultViewWidgets.h"
#include "VarianceRule.h"
#include "VarianceSettings.h"
#include "platform/db/Query.h"
#include "platform/grid/BandedTableView.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LanguageTable.h"
#include "statements/ResultViewStatements.h"

#include <QVBoxLayout>

namespace korva::costing {

using namespace resultwidgets;

// The branch selection is kept by reference and read at each opening, so it must outlive this
// view.
ProductionLinesView::ProductionLinesView(QObject* owner, QTabWidget* closingPages,
                                         const BranchSelection& branches)
    : QObject(owner)
    , tabLinhasProducao(closingSubPage(closingPages, "tabLinhasProducao", "Linhas de Produção"))
    , Q_LinhasProducao(query(this, "Q_LinhasProducao", ProductionLines))
    , DS_LinhasProducao(source(this, "DS_LinhasProducao", Q_LinhasProducao))
    , cxGridLinhaProducaoDBBTV(
          ui::named(new grid::BandedTableView(tabLinhasProducao), "cxGridLinhaProducaoDBBTV"))
    , m_branches(branches) {
    setObjectName(QStringLiteral("ProductionLinesView"));
    // The threshold is read once, here: a setting changed later does not recolour a view that
    // already exists.
    const VarianceRule rule(VarianceSettings::thresholdPercent(VarianceSettings::defaultPath()));
    grid::BandedTableView& linhas = *cxGridLinhaProducaoDBBTV;
    ResultViewColumns::productionLines().applyTo(linhas, rule);
    linhas.setColumnSizing(grid::ColumnSizing::Fixed);
    linhas.setDataSource(DS_LinhasProducao);

    auto* page = new QVBoxLayout(tabLinhasProducao);
    page->addWidget(cxGridLinhaProducaoDBBTV, 1);

    // Both handlers must be in place before the first opening, or the query would run without its
    // branch parameters.
    Q_LinhasProducao->on.beforeOpen = [this](db::Query& q) { Q_LinhasProducaoBeforeOpen(q); };
    Q_LinhasProducao->on.afterOpen = [this](db::Query& q) { Q_LinhasProducaoAfterOpen(q); };
}

// The table finds the page and the grid by object name, so both names must stay as the constructor
// set them.
void ProductionLinesView::addTranslations(ui::LanguageTable& table) const {
    table.addText(tabLinhasProducao->objectName(),
                  {"Linhas de Produção", "Líneas de producción", "Production lines"});
    ResultViewColumns::productionLines().addTranslations(table, cxGridLinhaProducaoDBBTV->objectName());
}

void ProductionLinesView::Q_LinhasProducaoBeforeOpen(db::Query& DataSet) {
    m_branches.bindResultParams(DataSet);
}

// Planned, actual and difference figures share the amount format so that they compare digit by
// digit; only the produced quantity takes the other.
void ProductionLinesView::Q_LinhasProducaoAfterOpen(db::Query& DataSet) {
    setFigureFormat(DataSet,
                    {"CUSTO_DIRETO", "CUSTO_DIRETO_PREVISTO", "DIF_CUSTO_DIRETO", "CUSTO_INDIRETO",
                     "CUSTO_INDIRETO_PREVISTO", "DIF_CUSTO_INDIRETO"},
                    FigureFormat::Amount);
    setFigureFormat(DataSet, {"QTDE_PRODUZIDA"}, FigureFormat::Quantity);
}

} // namespace korva::costing
