/*
 * Adds a trend item to the menus of the four result grids and opens the trend window for the row
 * it is chosen on. The constructor ties each grid to its item, comparison kind, query and key
 * field; from then on every item leads to openTrend. That reads the key from the query's current
 * row, loads the series for the period and branch, and shows it in a window over the editor. The
 * views and the period function are used at each click, so they must stay valid as long as this
 * object.
 */
#include "ResultViewTrends.h"

#include "ApportionmentGroupsView.h"
#include "ApuracaoResultViews.h"
#include "BranchSelection.h"
#include "CostObjectView.h"
#include "DepartmentalCostView.h"
#include "GridMenuItems.h"
#include "ProductionLinesView.h"
#include "TrendSeries.h"
#include "TrendWindowLibrary.h"
#include "platform/db/Query.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/grid/TableView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageTable.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>

namespace korva::costing {

namespace {

// The object name is what addTranslations later uses to find the item; the Portuguese caption
// stands until a translation is applied.
QAction* trendItem(QObject* owner, const char* name) {
    auto* action = new QAction(QStringLiteral("Tendência"), owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// The items can take this object as owner in the initialiser list because the QObject base is
// constructed before them.
ResultViewTrends::ResultViewTrends(QWidget* editor, ApuracaoResultViews& views, PeriodRecord period)
    : QObject(editor)
    , TendenciaApuracao1(trendItem(this, "TendenciaApuracao1"))
    , TendenciaRateio1(trendItem(this, "TendenciaRateio1"))
    , TendenciaCustoDepartamental1(trendItem(this, "TendenciaCustoDepartamental1"))
    , TendenciaLinhaProducao1(trendItem(this, "TendenciaLinhaProducao1"))
    , m_editor(editor)
    , m_views(views)
    , m_period(std::move(period)) {
    setObjectName(QStringLiteral("ResultViewTrends"));
    // One row of wiring: the grid and its item, then what openTrend needs to identify the chosen
    // row.
    struct Hook {
        grid::TableView* grid;
        QAction* item;
        ComparisonKind kind;
        db::Query* view;
        const char* key;
    };
    const CostObjectView& apuracao = views.costObjects();
    const ApportionmentGroupsView& rateio = views.apportionmentGroups();
    const DepartmentalCostView& departamental = views.departmentalCost();
    const ProductionLinesView& linhas = views.productionLines();
    // The first and third grids share a kind and a key field and differ only in their query, which
    // openTrend uses to tell them apart.
    const Hook hooks[] = {{apuracao.cxGridApuracaoDBTV, TendenciaApuracao1, ComparisonKind::CostObject,
                           apuracao.Q_Apuracao, "CODIGO_OBJETO_CUSTO"},
                          {rateio.cxGridRateioDBTV, TendenciaRateio1, ComparisonKind::Group, rateio.Q_Rateio,
                           "ID_GRUPO_RATEIO"},
                          {departamental.cxGridCustoDepartamentalDBTV, TendenciaCustoDepartamental1,
                           ComparisonKind::CostObject, departamental.Q_CustoDepartamental,
                           "CODIGO_OBJETO_CUSTO"},
                          {linhas.cxGridLinhaProducaoDBBTV, TendenciaLinhaProducao1,
                           ComparisonKind::ProductionLine, linhas.Q_LinhasProducao, "ID_APURACAO_LINHA"}};
    for (const Hook& hook : hooks) {
        // Each view's grid sits alone on its page (or group box), which offers its item.
        auto* items = new GridMenuItems(hook.grid->parentWidget(), {hook.item});
        items->attach(hook.grid);
        const QString key = QString::fromLatin1(hook.key);
        // Production lines hold their description in a field of their own name; the other three
        // queries share DESCRICAO.
        const QString caption = QString::fromLatin1(
            hook.kind == ComparisonKind::ProductionLine ? "DESCRICAO_LINHA" : "DESCRICAO");
        // The hook and both names are captured by value, since the array and the loop's strings
        // are gone by the time an item is triggered.
        ui::connectGuarded(hook.item, &QAction::triggered, this,
                           [this, hook, key, caption] { openTrend(hook.kind, *hook.view, key, caption); });
    }
}

void ResultViewTrends::addTranslations(ui::LanguageTable& table) const {
    for (const QAction* item :
         {TendenciaApuracao1, TendenciaRateio1, TendenciaCustoDepartamental1, TendenciaLinhaProducao1})
        table.addText(item->objectName(), {"Tendência", "Tendencia", "Trend"});
}

void ResultViewTrends::openTrend(ComparisonKind kind, db::Query& view, const QString& keyField,
                                 const QString& captionField) {
    // With the query closed or no current row there is no key to read, so the item does nothing.
    if (!view.isActive() || view.recNo() < 0)
        return;
    double key = view.fieldByName(keyField).asDouble();
    const double period = m_period().fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble();
    TrendSeries series;
    {
        // The block limits the wait cursor to the reading; it is released before the window opens,
        // and also on an early return or an exception.
        const ui::WaitCursor wait;
        if (kind == ComparisonKind::ProductionLine) {
            // The view's rows are the period's: the trend is the line's, across periods.
            db::Query line;
            line.setStatement(ProductionLineOfRow);
            line.paramByName(QStringLiteral("ID_APURACAO_LINHA")).setNumber(key);
            line.open();
            // If the row's record is not found, the call ends quietly without a window.
            if (line.eof())
                return;
            key = line.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asDouble();
        }
        series = TrendSeries::read(kind, period, m_views.branches().branchFilter(), key,
                                   view.fieldByName(captionField).asString());
    }
    const BranchSelection& branches = m_views.branches();
    // Only the heading's branch text depends on this choice. The kind alone cannot decide it, as
    // the departmental view is of kind CostObject too, so the query's address is compared: the
    // first grid takes its own branch box, the other three the closing page's.
    const grid::LookupComboBox* const branch =
        kind == ComparisonKind::CostObject && &view == m_views.costObjects().Q_Apuracao
            ? branches.cmbFilialApuracao
            : branches.cmbFilialFechamento;
    TrendWindowLibrary::exec(m_editor, series, branch->currentText());
}

} // namespace korva::costing
