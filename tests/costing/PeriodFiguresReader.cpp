/*
 * Runs the result views' statements and copies their rows into plain values that no longer depend
 * on the connection. The branch list is read first, with the company the caller passes; the key in
 * each of its rows then becomes the company filter for four more reads. Each read goes through
 * readRows, with a lookup that supplies parameter values by name. No transaction is started or
 * ended here, so that stays with the caller.
 */
#include "PeriodFiguresReader.h"

#include "platform/db/Connection.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementRunner.h"
#include "statements/ResultViewStatements.h"

#include <QSqlRecord>

namespace korva::test {

namespace {

//! Binds the period and the company (or branch) filter that every result statement takes.
db::StatementRunner::Lookup resultParameters(double periodId, double company) {
    // Both numbers are captured by value, so the lookup stays valid after this function returns.
    return [periodId, company](const QString& name) -> std::optional<QVariant> {
        if (name.compare(QLatin1String("ID_APURACAO_CUSTO"), Qt::CaseInsensitive) == 0)
            return QVariant(periodId);
        if (name.compare(QLatin1String("CODIGO_EMPRESA"), Qt::CaseInsensitive) == 0)
            return QVariant(company);
        // An empty optional means the name is neither of the two, which differs from a QVariant
        // holding a null value.
        return std::nullopt;
    };
}

ViewRows readRows(db::Connection& connection, const db::Statement& statement,
                  const db::StatementRunner::Lookup& parameters) {
    db::PreparedStatement prepared =
        db::StatementRunner::select(connection, statement.text(connection.dialect()), parameters);
    QSqlQuery& query = prepared.query();
    ViewRows view;
    // Taken before the first next(), so a view without rows still gets its column names.
    const QSqlRecord record = query.record();
    for (int column = 0; column < record.count(); ++column)
        view.columns << record.fieldName(column);
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int column = 0; column < record.count(); ++column)
            row << query.value(column);
        view.rows.push_back(std::move(row));
    }
    return view;
}

} // namespace

PeriodFigures PeriodFiguresReader::read(db::Connection& connection, double periodId, double company) {
    const ViewRows branchList =
        readRows(connection, costing::BranchList, resultParameters(periodId, company));
    // The positions are found once, because every row holds its values in the order of the
    // columns. The comparison is case-sensitive.
    const auto branchColumn = branchList.columns.indexOf(QStringLiteral("CODIGO_EMPRESA_FILIAL"));
    const auto nameColumn = branchList.columns.indexOf(QStringLiteral("RAZAO_SOCIAL"));
    PeriodFigures figures;
    for (const QVariantList& row : branchList.rows) {
        BranchFigures branch;
        branch.branch = row.value(branchColumn);
        branch.name = row.value(nameColumn).toString();
        // The branch's own key now fills CODIGO_EMPRESA, where the branch list took the caller's
        // company.
        const db::StatementRunner::Lookup parameters = resultParameters(periodId, branch.branch.toDouble());
        branch.costObjects = readRows(connection, costing::CostByCostObject, parameters);
        branch.apportionmentGroups = readRows(connection, costing::ApportionmentGroups, parameters);
        branch.departmentalCost = readRows(connection, costing::DepartmentalCost, parameters);
        branch.productionLines = readRows(connection, costing::ProductionLines, parameters);
        // Branches keep the order of the branch list, and the equality of two PeriodFigures
        // depends on that order.
        figures.branches.push_back(std::move(branch));
    }
    return figures;
}

} // namespace korva::test
