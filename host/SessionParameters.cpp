#include "SessionParameters.h"

#include "platform/db/Connection.h"
#include "platform/db/StatementRunner.h"
#include "platform/db/TransactionScope.h"

namespace korva::host {

void writeSessionParameters(db::Connection& connection,
                            const std::vector<std::pair<QString, QString>>& parameters) {
    const QString insert = QStringLiteral(
        "insert into korva.korva_session (name, c_value, n_value) values (:NAME, :VALOR, :ORDEM)");
    // All rows in one transaction: the module finds all of them or none, and the stand-in's files
    // are synchronised to disk once instead of once per row.
    db::TransactionScope transaction(connection);
    int order = 0;
    for (const auto& [name, value] : parameters) {
        ++order;
        db::StatementRunner::execute(connection, insert,
                                     [&](const QString& param) -> std::optional<QVariant> {
                                         if (param == QLatin1String("NAME"))
                                             return QStringLiteral("*BDE*") + name;
                                         if (param == QLatin1String("VALOR"))
                                             return value;
                                         return static_cast<double>(order);
                                     });
    }
    transaction.commit();
}

void setSessionCompany(db::Connection& connection, double company) {
    const QString call = connection.dialect() == db::Dialect::Oracle
                             ? QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:EMPRESA); END;")
                             : QStringLiteral("CALL KORVA.PKG_KORVA.SET_EMPRESA(:EMPRESA)");
    db::StatementRunner::execute(connection, call,
                                 [company](const QString&) -> std::optional<QVariant> { return company; });
}

} // namespace korva::host
