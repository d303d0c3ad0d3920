#include "Guard.h"

#include "Application.h"
#include "MessageService.h"
#include "platform/db/DatabaseError.h"

#include <QString>
#include <QtGlobal>
#include <exception>
#include <stdexcept>

namespace korva::ui::detail {

namespace {

void dispatch(QObject* sender, const std::exception& error) {
    if (Application* const application = Application::current())
        application->handleException(sender, error);
    else
        MessageService::instance().error(QString::fromUtf8(error.what()));
}

} // namespace

void reportCurrentException(QObject* sender) noexcept {
    try {
        try {
            throw;
        } catch (const db::Abort&) {
            // The action has already told the user what went wrong.
        } catch (const std::exception& error) {
            dispatch(sender, error);
        } catch (...) {
            dispatch(sender, std::runtime_error("Erro desconhecido."));
        }
    } catch (const std::exception& error) {
        // The exception handler failed too; the event loop must still never see an exception.
        qWarning("korva::ui: the exception handler failed: %s", error.what());
    } catch (...) {
        qWarning("korva::ui: the exception handler failed with an unknown exception");
    }
}

} // namespace korva::ui::detail
