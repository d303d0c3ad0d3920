#include "FilterDialogRegistration.h"

#include "C_FiltroGlobal2.h"
#include "framework/FilterDialog.h"

#include <QPointer>

namespace korva::search {

namespace {

// One use of TF_FiltroGlobal2 by a record list, owned by the list window and released after its
// pending messages when the use ends, also when the filter failed.
class FiltroGlobal2Use final : public framework::FilterDialog {
public:
    explicit FiltroGlobal2Use(QWidget& listWindow)
        : m_dialog(new TF_FiltroGlobal2(&listWindow))
        , m_alive(m_dialog) {}
    ~FiltroGlobal2Use() override {
        if (m_alive)
            m_alive->deleteLater();
    }

    FiltroGlobal2Use(const FiltroGlobal2Use&) = delete;
    FiltroGlobal2Use& operator=(const FiltroGlobal2Use&) = delete;

    QDialog& window() override { return *m_dialog; }
    db::Query& criteria() override { return *m_dialog->Q_Criterio; }
    Outcome filter(db::Query& listQuery, const QHash<QString, QString>& captions) override {
        m_dialog->setFieldCaptions(captions);
        m_dialog->Filtro(listQuery);
        if (m_dialog->OK)
            return Outcome::Applied;
        return m_dialog->Confirmado ? Outcome::Refused : Outcome::Cancelled;
    }

private:
    TF_FiltroGlobal2* const m_dialog;
    // Gone with the list window, should that close first.
    const QPointer<TF_FiltroGlobal2> m_alive;
};

} // namespace

void registerFilterDialog() {
    framework::FilterDialog::setFactory(
        [](QWidget& listWindow) { return std::make_unique<FiltroGlobal2Use>(listWindow); });
}

void unregisterFilterDialog() {
    framework::FilterDialog::setFactory({});
}

} // namespace korva::search
