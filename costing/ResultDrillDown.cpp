#include "ResultDrillDown.h"

#include "U_ApuracaoCusteioDetalheRateio.h"
#include "platform/db/Query.h"
#include "platform/ui/WaitCursor.h"

#include <memory>
#include <utility>

namespace korva::costing {

ResultDrillDown::ResultDrillDown(QWidget* editor, PeriodRecord period)
    : m_editor(editor)
    , m_period(std::move(period))
    , m_sheets(grid::StyleRepository::standard()) {}

void ResultDrillDown::openGroup(double group, double branch, const QString& description) const {
    open(true, group, 0, branch, description);
}

void ResultDrillDown::openCostObject(double costObject, double branch, const QString& description) const {
    open(false, 0, costObject, branch, description);
}

void ResultDrillDown::open(bool ofGroup, double group, double costObject, double branch,
                           const QString& description) const {
    // Owned by the editor and released when it closes, or when opening its movements fails.
    const auto window = std::make_unique<TF_ApuracaoCusteioDetalheRateio>(m_editor, m_sheets);
    window->ensureCreated();
    db::Query& movements = *window->Q_ApuracaoMovimento;
    movements.close();
    movements.paramByName(QStringLiteral("ID_APURACAO_CUSTO"))
        .setNumber(m_period().fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble());
    movements.paramByName(QStringLiteral("ID_GRUPO_RATEIO")).setNumber(group);
    movements.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(branch);
    movements.paramByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).setNumber(costObject);
    {
        const ui::WaitCursor wait;
        movements.open();
    }
    window->setWindowTitle(ofGroup ? window->TituloGrupoRateio(description)
                                   : window->TituloObjetoCusto(description));
    window->exec();
}

} // namespace korva::costing
