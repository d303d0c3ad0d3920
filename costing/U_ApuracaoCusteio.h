#pragma once

#include <QDialog>
#include <QPointer>

namespace korva {

//! The departmental costing window: the list of costing periods of one head-office company.
class TF_ApuracaoCusteio : public QDialog {
    Q_OBJECT
public:
    explicit TF_ApuracaoCusteio(QWidget* parent = nullptr);

    //! Shows the window: modelessly at once, or modally after checking that the server's clock is
    //! within three hours of the workstation's.
    void Exibe(bool modal);

    //! Whether a server time and a local time differ by more than three hours (0.125 day).
    static bool RelogiosDivergem(const QDateTime& server, const QDateTime& local);
};

//! The list window of the latest Ex_F_ApuracaoCusteio call.
extern QPointer<TF_ApuracaoCusteio> F_ApuracaoCusteio;

} // namespace korva
