// The departmental costing run (APURAR_CUSTO) on a large ledger, beside its floor: one raw SQLite
// pass that aggregates the same postings per company, cost object, account and origin. The run does
// that pass plus the apportionment, the production lines and the writes, so it can never beat the
// floor; the ratio says what the rest costs.
//
//   bench_costing_run [postings (default 1000000)]

#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "server/SqliteStatement.h"
#include "server/StandInServer.h"
#include "server/costing/CostingPeriod.h"
#include "server/costing/DirectCostPass.h"
#include "server/costing/PeriodScope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace korva;

namespace {

constexpr int kRepetitions = 3;
constexpr double kPeriodId = 900000;
constexpr qint64 kHeadOffice = 1;

double bestOf(const std::function<void()>& measured, const std::function<void()>& between = {}) {
    return bench::bestOf(kRepetitions, measured, between);
}

// A period of the head office covering every posting of the ledger.
server::costing::CostingPeriod addCoveringPeriod(sqlite3* db) {
    server::SqliteStatement range(
        db, "SELECT SUBSTR(MIN(DATA), 1, 10), SUBSTR(MAX(DATA), 1, 10) FROM KORVA_FIS.LANCAMENTO_CONTABIL");
    range.step();
    server::costing::CostingPeriod period;
    period.id = kPeriodId;
    period.empresa = kHeadOffice;
    period.dataInicial = QDate::fromString(range.text(0), Qt::ISODate);
    period.dataFinal = QDate::fromString(range.text(1), Qt::ISODate);
    server::SqliteStatement insert(
        db,
        "INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL)"
        " VALUES (:ID, :EMPRESA, :INICIO, :FIM)");
    insert.bind(":ID", period.id)
        .bind(":EMPRESA", period.empresa)
        .bind(":INICIO", period.dataInicial.toString(Qt::ISODate))
        .bind(":FIM", period.dataFinal.toString(Qt::ISODate))
        .execute();
    return period;
}

qint64 countOfPeriod(sqlite3* db, const char* sql) {
    server::SqliteStatement select(db, sql);
    select.bind(":ID", kPeriodId);
    select.step();
    return select.toInt(0);
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const qint64 postings = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db"));
    QElapsedTimer creation;
    creation.start();
    server::CreateOptions options;
    options.data = server::DataSet::Large;
    options.largePostings = postings;
    server::createDatabase(path, options);
    std::printf("database with %lld postings created in %.0f ms\n", static_cast<long long>(postings),
                static_cast<double>(creation.elapsed()));

    const std::unique_ptr<db::Connection> connection = server::openSession(path);
    sqlite3* const db = server::handleOf(*connection);
    const server::costing::CostingPeriod period = addCoveringPeriod(db);

    qint64 groups = 0;
    const double floorMs = bestOf([&] {
        server::SqliteStatement aggregate(db, server::costing::DirectCostPass::aggregateSql());
        server::costing::bindPeriodScope(aggregate, period);
        groups = 0;
        while (aggregate.step())
            ++groups;
    });

    const QVariantList id{kPeriodId};
    qint64 movements = 0;
    qint64 lines = 0;
    const double runMs = bestOf(
        [&] { connection->callProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO"), id); },
        [&] {
            movements = countOfPeriod(
                db, "SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = :ID");
            lines = countOfPeriod(
                db, "SELECT COUNT(*) FROM KORVA_CST.APURACAO_LINHA WHERE ID_APURACAO_CUSTO = :ID");
            connection->callProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.DESFAZER_APURACAO_CUSTO"),
                                      id);
        });

    std::printf("period %s .. %s of company %lld: %lld cost sums, %lld movements, %lld line results\n",
                qPrintable(period.dataInicial.toString(Qt::ISODate)),
                qPrintable(period.dataFinal.toString(Qt::ISODate)), static_cast<long long>(period.empresa),
                static_cast<long long>(groups), static_cast<long long>(movements),
                static_cast<long long>(lines));
    std::printf("floor (raw aggregate pass), best of %d: %8.1f ms\n", kRepetitions, floorMs);
    std::printf("APURAR_CUSTO run, best of %d:          %8.1f ms\n", kRepetitions, runMs);
    std::printf("ratio run / floor:                     %8.2f (goal <= 3)\n", runMs / floorMs);
    return 0;
}
