// Opening the lookup dialog TF_PesquisaGlobal5 on a statement of 1,000,000 rows until it shows its
// first rows, and a search in it, against the plain peer: a QSqlQuery that runs the same statement
// (the same condition bound as a parameter) and fetches its first batch. Best of three; prints both
// times and the ratio.

#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "search/C_PesquisaGlobal5.h"
#include "server/StandInServer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int Rows = 1000000;
constexpr int FirstBatch = 256;
const QString Select = QStringLiteral("SELECT ID_LANCAMENTO, CODIGO_EMPRESA, DATA, CODIGO_CONTA_CONTABIL, "
                                      "CODIGO_OBJETO_CUSTO, VALOR, HISTORICO "
                                      "FROM KORVA_FIS.LANCAMENTO_CONTABIL ORDER BY ID_LANCAMENTO");
const QString Word = QStringLiteral("lancamento 99");

double peer(korva::db::Connection& session, const QString& sql, const QVariantList& binds) {
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(session.database());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    q.exec();
    int n = 0;
    while (n < FirstBatch && q.next()) {
        for (int i = 0; i < 7; ++i)
            (void)q.value(i);
        ++n;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A folder given as the argument keeps the database between runs; it is built when missing.
    QTemporaryDir temp;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path() + QStringLiteral("/db");
    if (!QDir(dir).exists()) {
        std::printf("building %d rows...\n", Rows);
        korva::bench::fillLedger(dir, Rows);
    }
    const auto session = korva::server::openSession(dir);
    korva::db::Database dataBase(QStringLiteral("Data_Base"));
    dataBase.attach(session.get());

    korva::TF_PesquisaGlobal5 dialog;
    double openBest = 1e18, searchBest = 1e18, peerOpenBest = 1e18, peerSearchBest = 1e18;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        double openMs = 0, searchMs = 0;
        QTimer::singleShot(0, &dialog, [&] {
            // The dialog shows: its first rows are in the grid.
            openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            dialog.ComboBox1->setCurrentIndex(6);
            dialog.ComboBox2->setCurrentIndex(0); // "Iniciado"
            dialog.Word_Search->setText(Word);
            QElapsedTimer search;
            search.start();
            try {
                dialog.B_LocalizarClick(nullptr);
            } catch (const korva::db::Abort&) {
                // two or more rows: the single-row rule stopped at the second
            }
            searchMs = static_cast<double>(search.nsecsElapsed()) / 1e6;
            dialog.reject();
        });
        timer.start();
        dialog.Open(Select, 1, 7, 1, korva::pgStyle::pgWordSearch, QString());
        openBest = std::min(openBest, openMs);
        searchBest = std::min(searchBest, searchMs);
        peerOpenBest = std::min(peerOpenBest, peer(*session, Select, {}));
        peerSearchBest =
            std::min(peerSearchBest, peer(*session,
                                          QStringLiteral("SELECT * FROM (") + Select +
                                              QStringLiteral(") WHERE Upper(\"HISTORICO\") LIKE ?"),
                                          {Word.toUpper() + QLatin1Char('%')}));
    }
    std::printf(
        "open until the first rows show : dialog %8.2f ms  QSqlQuery first %d rows %8.2f ms  ratio %.2f\n",
        openBest, FirstBatch, peerOpenBest, openBest / peerOpenBest);
    std::printf(
        "search (Iniciado, %d rows)  : dialog %8.2f ms  QSqlQuery first %d rows %8.2f ms  ratio %.2f\n", Rows,
        searchBest, FirstBatch, peerSearchBest, searchBest / peerSearchBest);
    return 0;
}
