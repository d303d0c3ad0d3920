#include "U_ApuracaoCusteio.h"

#include "data/U_KORVA.h"
#include "platform/ui/MessageService.h"

namespace korva {

QPointer<TF_ApuracaoCusteio> F_ApuracaoCusteio;

TF_ApuracaoCusteio::TF_ApuracaoCusteio(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_ApuracaoCusteio"));
    setWindowTitle(QStringLiteral("Apuração do custeio departamental"));
    resize(884, 470);
}

bool TF_ApuracaoCusteio::RelogiosDivergem(const QDateTime& server, const QDateTime& local) {
    // Both clocks are compared in whole seconds: the server's has no finer resolution, and a
    // fraction of a second on one side only must not tip a difference of exactly three hours.
    constexpr qint64 ThreeHours = 3 * 60 * 60;
    const qint64 serverSeconds = server.toSecsSinceEpoch();
    const qint64 localSeconds = local.toSecsSinceEpoch();
    return serverSeconds - ThreeHours > localSeconds || serverSeconds + ThreeHours < localSeconds;
}

void TF_ApuracaoCusteio::Exibe(bool modal) {
    const QDateTime server = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        show();
        return;
    }
    if (RelogiosDivergem(server, local)) {
        ui::MessageService::instance().warning(
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    exec();
}

} // namespace korva
