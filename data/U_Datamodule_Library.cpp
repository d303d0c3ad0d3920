/*
 * Sets up the server session of a connection that Database1 opens: role, then NLS parameters, then
 * company. Each step throws on failure, so a later one runs only when those before it succeeded.
 * SetEmpresa reuses the last step's statement to change the company afterwards.
 */
#include "U_Datamodule_Library.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/ui/LanguageDispatcher.h"
#include "statements/ServerContract.h"

namespace korva {

// The QPointer turns null by itself when the data module is destroyed.
QPointer<TDataModule_Library> DataModule_Library;

namespace {

// "DEFAULT COMPANY" read with the regional decimal separator; 1 when missing or not a number.
double defaultCompany(const db::Database& database) {
    const std::optional<QString> value = database.param(QStringLiteral("DEFAULT COMPANY"));
    if (!value)
        return 1;
    QString text = value->trimmed();
    text.replace(db::FormatSettings::instance().decimalSeparator(), QLatin1Char('.'));
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? number : 1;
}
} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner)
    , siLangDispatcher_Main(ui::LanguageDispatcher::instance()) {
    setObjectName(QStringLiteral("DataModule_Library"));
    // Set in the constructor so that the hook is in place before anyone can open Database1.
    Database1.afterConnect = [this](db::Database& sender) { Database1AfterConnect(sender); };
}

TDataModule_Library::~TDataModule_Library() {
    // Detaching never closes the host's session.
    Database1.close();
}

void TDataModule_Library::Database1AfterConnect(db::Database& sender) {
    db::Query q;
    q.setDatabaseName(sender.name());
    const QByteArray password = qgetenv(RolePasswordVariable);
    // An unset variable stops the set-up here, before any statement is sent.
    if (password.isNull())
        throw db::DatabaseError(QStringLiteral("A senha do papel KORVA_USER não está configurada (%1).")
                                    .arg(QLatin1String(RolePasswordVariable)));
    q.setStatement(contract::setRole(QString::fromUtf8(password)));
    try {
        q.execSQL();
    } catch (const db::DatabaseError& error) {
        // The statement holds the password: pass the server's message on without it.
        throw db::DatabaseError(error.message());
    }
    q.setStatement(contract::SetNlsParameters);
    q.execSQL();
    // The company comes from the connection's own parameters, with 1 as the fallback.
    q.setStatement(contract::SetEmpresa);
    q.paramByName(QStringLiteral("empresa")).setNumber(defaultCompany(sender));
    q.execSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    db::Query q;
    q.setStatement(contract::SetEmpresa);
    q.paramByName(QStringLiteral("empresa")).setNumber(codigo_empresa);
    q.execSQL();
}

} // namespace korva
