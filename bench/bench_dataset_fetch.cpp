// Opening a 1,000,000-row statement and reading every row through the dataset, against the plain
// peer a developer would otherwise write: a forward-only QSqlQuery loop keeping each row's values.
// Each side runs in its own process (this executable with --side), so that one's heap does not
// colour the other's figures. Prints time and heap growth of both and the ratios.

#include "BenchMain.h"
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "server/StandInServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

constexpr int Rows = 1000000;
const QString Select = QStringLiteral("SELECT ID_LANCAMENTO, CODIGO_EMPRESA, DATA, CODIGO_CONTA_CONTABIL, "
                                      "CODIGO_OBJETO_CUSTO, VALOR, HISTORICO "
                                      "FROM KORVA_FIS.LANCAMENTO_CONTABIL ORDER BY ID_LANCAMENTO");

size_t heapInUse() {
    return mallinfo2().uordblks;
}

// Returns {milliseconds, heap bytes held after reading}.
std::pair<qint64, size_t> runPeer(korva::db::Connection& session) {
    const size_t before = heapInUse();
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(session.database());
    q.setForwardOnly(true);
    q.exec(Select);
    const int columns = q.record().count();
    std::vector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(q.value(i));
        rows.push_back(std::move(row));
    }
    const qint64 ms = timer.elapsed();
    const size_t held = heapInUse() - before;
    if (rows.size() != Rows)
        std::fprintf(stderr, "peer read %zu rows\n", rows.size());
    return {ms, held};
}

std::pair<qint64, size_t> runDataSet(korva::db::Connection& session) {
    korva::db::Database dataBase(QStringLiteral("Data_Base"));
    dataBase.attach(&session);
    const size_t before = heapInUse();
    QElapsedTimer timer;
    timer.start();
    korva::db::Query q;
    q.setSql({Select});
    q.open();
    const int count = q.recordCount();
    const qint64 ms = timer.elapsed();
    const size_t held = heapInUse() - before;
    if (count != Rows)
        std::fprintf(stderr, "dataset read %d rows\n", count);
    return {ms, held};
}

//! One side ("peer" or "dataset") on the folder: prints its time and its heap growth.
int measureSide(const QStringList& arguments) {
    if (arguments.size() != 2)
        return 2;
    const auto session = korva::server::openSession(arguments.at(1));
    const auto [ms, bytes] =
        arguments.at(0) == QLatin1String("peer") ? runPeer(*session) : runDataSet(*session);
    std::printf("%lld %zu\n", static_cast<long long>(ms), bytes);
    return 0;
}

//! Both sides, each in a process of its own, best of three.
int compare(const QStringList&) {
    QTemporaryDir temp;
    const QString dir = temp.path() + QStringLiteral("/db");
    std::printf("building %d rows...\n", Rows);
    korva::bench::fillLedger(dir, Rows);
    auto side = [&](const QString& which) {
        const QByteArrayList parts = korva::bench::childWords({QStringLiteral("--child"), which, dir}, 2);
        return std::pair<double, double>(parts[0].toDouble(), parts[1].toDouble());
    };
    // Best of three for time; heap growth is the same each run.
    std::pair<double, double> peer{1e18, 0}, ours{1e18, 0};
    for (int run = 0; run < 3; ++run) {
        const auto p = side(QStringLiteral("peer"));
        const auto d = side(QStringLiteral("dataset"));
        peer = {std::min(peer.first, p.first), p.second};
        ours = {std::min(ours.first, d.first), d.second};
    }
    std::printf("raw QSqlQuery loop : %8.0f ms  %8.1f MB\n", peer.first, peer.second / 1e6);
    std::printf("dataset            : %8.0f ms  %8.1f MB\n", ours.first, ours.second / 1e6);
    std::printf("ratio              : time %.2f (goal <= 1.5)  memory %.2f (goal <= 2)\n",
                ours.first / peer.first, ours.second / peer.second);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return korva::bench::benchmarkMain<QCoreApplication>(argc, argv, compare, measureSide);
}
