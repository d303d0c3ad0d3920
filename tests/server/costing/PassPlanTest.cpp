// Every statement the costing routines send that reads the ledger or the results (postings,
// movements, production records) is caught as it runs, and its plan must reach those tables by an
// index range only: a SCAN of one of them would read it whole, and inside a join's loop whole again
// for every row of the loop, so the run would grow with a product of two row counts.

#include "CostingFixture.h"
#include "server/SessionRegistry.h"
#include "server/SqliteStatement.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>

namespace korva::server::costing::test {
namespace {

// The tables whose rows grow with the ledger, as the statements name them.
const QRegularExpression kLargeTable(QStringLiteral(
    R"(\b(?:KORVA_FIS\.LANCAMENTO_CONTABIL|KORVA_CST\.APURACAO_MOVIMENTO|KORVA_PCP\.PRODUCAO)\b(?:\s+(?:AS\s+)?(?!WHERE|JOIN|LEFT|ON|GROUP|ORDER|SET|USING|VALUES)([A-Z]\w*))?)"));

class PassPlanTest : public CostingFixture {
protected:
    static int collect(unsigned type, void* context, void* statement, void*) {
        if (type == SQLITE_TRACE_STMT) {
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            if (sql != nullptr)
                static_cast<std::set<QString>*>(context)->insert(QString::fromUtf8(sql));
        }
        return 0;
    }

    //! The names by which a statement reaches the large tables: each table and its aliases.
    static QStringList largeNames(const QString& sql) {
        QStringList names;
        for (auto it = kLargeTable.globalMatch(sql); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            names << match.captured(0).section(QLatin1Char(' '), 0, 0).trimmed();
            if (!match.captured(1).isEmpty())
                names << match.captured(1);
        }
        return names;
    }

    //! The plan's lines, "SCAN X ..." or "SEARCH X ...".
    QStringList plan(const QString& sql) {
        SqliteStatement explain(handleOf(connection()), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QStringList lines;
        while (explain.step())
            lines << explain.text(3);
        return lines;
    }
};

TEST_F(PassPlanTest, EveryPassReachesPostingsMovementsAndProductionByAnIndexRange) {
    addBranch(kHead, 2);
    addAccount(10, QStringLiteral("D"));
    for (const qint64 costObject : {500, 601})
        addCostObject(costObject, QStringLiteral("1.%1").arg(costObject));
    addGroup(1, 1, 50);
    addMember(1, 500);
    addTarget(1, 601, 1);
    addPosting(kHead, QStringLiteral("2024-03-05"), 10, 500, 10.00);
    addLine(1, kHead, 601);
    addProduction(1, QStringLiteral("2024-03-05"), 10);

    std::set<QString> statements;
    sqlite3_trace_v2(handleOf(connection()), SQLITE_TRACE_STMT, &PassPlanTest::collect, &statements);
    for (const char* routine :
         {"APURAR_CUSTO", "FECHAR_APURACAO", "DESFAZER_FECHAMENTO_APURACAO", "DESFAZER_APURACAO_CUSTO"})
        call(QString::fromLatin1(routine), kPeriod);
    sqlite3_trace_v2(handleOf(connection()), 0, nullptr, nullptr);

    int reading = 0;
    for (const QString& sql : statements) {
        const QStringList names = largeNames(sql);
        if (names.isEmpty())
            continue;
        ++reading;
        const QStringList lines = plan(sql);
        for (const QString& line : lines) {
            for (const QString& name : names)
                EXPECT_FALSE(line.startsWith(QStringLiteral("SCAN ") + name + QLatin1Char(' ')) ||
                             line == QStringLiteral("SCAN ") + name)
                    << line.toStdString() << "\nin the plan of\n"
                    << sql.toStdString() << "\n"
                    << lines.join(QLatin1Char('\n')).toStdString();
        }
    }
    // The cost sums, the apportionment's balances and its movements, the production lines, the
    // posting's check, and the removal of the results.
    EXPECT_GE(reading, 6);
}

} // namespace
} // namespace korva::server::costing::test
