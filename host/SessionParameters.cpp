#include "SessionParameters.h"

#include "platform/db/Connection.h"
#include "platform/db/StatementRunner.h"

#include <QStringList>

namespace korva::host {

namespace {

// "insert into ... select :NAME1, :VALOR1, :ORDEM1 from dual union all select :NAME2, ...": every
// row in one statement, which both Oracle and the stand-in accept. Only the parameter numbers are
// written into the text; the names and values are bound.
// The stand-in keeps the session's rows in its TEMP schema, as the server keeps them per session.
QString insertOf(std::size_t rows, db::Dialect dialect) {
    QStringList selects;
    for (std::size_t row = 1; row <= rows; ++row)
        selects << QStringLiteral("select :NAME%1, :VALOR%1, :ORDEM%1 from dual").arg(row);
    const QString table = dialect == db::Dialect::Oracle ? QStringLiteral("korva.korva_session")
                                                         : QStringLiteral("temp.korva_session");
    return QStringLiteral("insert into %1 (name, c_value, n_value)\n").arg(table) +
           selects.join(QStringLiteral("\nunion all\n"));
}

} // namespace

void writeSessionParameters(db::Connection& connection,
                            const std::vector<std::pair<QString, QString>>& parameters) {
    if (parameters.empty())
        return;
    // One statement, so that the module finds all rows or none.
    db::StatementRunner::execute(
        connection, insertOf(parameters.size(), connection.dialect()),
        [&](const QString& param) -> std::optional<QVariant> {
            for (const QString& prefix :
                 {QStringLiteral("NAME"), QStringLiteral("VALOR"), QStringLiteral("ORDEM")}) {
                if (!param.startsWith(prefix))
                    continue;
                bool ok = false;
                const qsizetype row = param.mid(prefix.size()).toLongLong(&ok);
                if (!ok || row < 1 || row > static_cast<qsizetype>(parameters.size()))
                    return std::nullopt;
                const auto& [name, value] = parameters[static_cast<std::size_t>(row - 1)];
                if (prefix == QLatin1String("NAME"))
                    return QStringLiteral("*BDE*") + name;
                if (prefix == QLatin1String("VALOR"))
                    return value;
                return static_cast<double>(row);
            }
            return std::nullopt;
        });
}

void setSessionCompany(db::Connection& connection, double company) {
    const QString call = connection.dialect() == db::Dialect::Oracle
                             ? QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:EMPRESA); END;")
                             : QStringLiteral("CALL KORVA.PKG_KORVA.SET_EMPRESA(:EMPRESA)");
    db::StatementRunner::execute(connection, call,
                                 [company](const QString&) -> std::optional<QVariant> { return company; });
}

} // namespace korva::host
