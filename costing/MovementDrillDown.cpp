/*
 * Creates the movements window, fills its query from the request and runs it modally, returning
 * once the user closes it.
 */
#include "MovementDrillDown.h"

#include "U_ApuracaoCusteioDetalheRateio.h"
#include "platform/db/Query.h"
#include "platform/ui/WaitCursor.h"

#include <memory>

namespace korva::costing {

void openMovementDrillDown(QWidget* owner, const grid::StyleRepository& sheets,
                           const DrillDownRequest& request) {
    // Owned here (a child of the owner while it lives) and released when it closes, or when
    // opening its movements fails.
    const auto window = std::make_unique<TF_ApuracaoCusteioDetalheRateio>(owner, sheets);
    // The window's query is used right after this, so creation has to be complete first.
    window->ensureCreated();
    db::Query& movements = *window->Q_ApuracaoMovimento;
    movements.close();
    movements.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(request.period);
    // One of the two filters carries the key and the other gets 0: group 7 binds 7 and 0, cost
    // object 7 binds 0 and 7.
    movements.paramByName(QStringLiteral("ID_GRUPO_RATEIO")).setNumber(request.ofGroup ? request.group : 0);
    movements.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(request.branch);
    movements.paramByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))
        .setNumber(request.ofGroup ? 0 : request.costObject);
    {
        // The block ends the wait cursor before the modal window takes over.
        const ui::WaitCursor wait;
        movements.open();
    }
    window->setWindowTitle(request.ofGroup ? window->TituloGrupoRateio(request.description)
                                           : window->TituloObjetoCusto(request.description));
    window->exec();
}

} // namespace korva::costing
