#include "ResultViewTrends.h"

#include "ApuracaoResultViews.h"
#include "GridMenuItems.h"
#include "TrendSeries.h"
#include "TrendWindow.h"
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

QAction* trendItem(QObject* owner, const char* name) {
    auto* action = new QAction(QStringLiteral("Tendência"), owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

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
    struct Hook {
        grid::TableView* grid;
        QAction* item;
        ComparisonKind kind;
        db::Query* view;
        const char* key;
    };
    const Hook hooks[] = {
        {views.cxGridApuracaoDBTV, TendenciaApuracao1, ComparisonKind::CostObject, views.Q_Apuracao,
         "CODIGO_OBJETO_CUSTO"},
        {views.cxGridRateioDBTV, TendenciaRateio1, ComparisonKind::Group, views.Q_Rateio, "ID_GRUPO_RATEIO"},
        {views.cxGridCustoDepartamentalDBTV, TendenciaCustoDepartamental1, ComparisonKind::CostObject,
         views.Q_CustoDepartamental, "CODIGO_OBJETO_CUSTO"},
        {views.cxGridLinhaProducaoDBBTV, TendenciaLinhaProducao1, ComparisonKind::ProductionLine,
         views.Q_LinhasProducao, "ID_APURACAO_LINHA"}};
    for (const Hook& hook : hooks) {
        // Each view's grid sits alone on its page (or group box), which offers its item.
        auto* items = new GridMenuItems(hook.grid->parentWidget(), {hook.item});
        items->attach(hook.grid);
        const QString key = QString::fromLatin1(hook.key);
        const QString caption = QString::fromLatin1(
            hook.kind == ComparisonKind::ProductionLine ? "DESCRICAO_LINHA" : "DESCRICAO");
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
    if (!view.isActive() || view.recNo() < 0)
        return;
    double key = view.fieldByName(keyField).asDouble();
    const double period = m_period().fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble();
    TrendSeries series;
    {
        const ui::WaitCursor wait;
        if (kind == ComparisonKind::ProductionLine) {
            // The view's rows are the period's: the trend is the line's, across periods.
            db::Query line;
            line.setStatement(ProductionLineOfRow);
            line.paramByName(QStringLiteral("ID_APURACAO_LINHA")).setNumber(key);
            line.open();
            if (line.eof())
                return;
            key = line.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asDouble();
        }
        series = TrendSeries::read(kind, period, m_views.branchFilter(), key,
                                   view.fieldByName(captionField).asString());
    }
    const grid::LookupComboBox* const branch =
        kind == ComparisonKind::CostObject && &view == m_views.Q_Apuracao ? m_views.cmbFilialApuracao
                                                                          : m_views.cmbFilialFechamento;
    TrendWindow window(m_editor, std::move(series), branch->currentText());
    window.exec();
}

} // namespace korva::costing
