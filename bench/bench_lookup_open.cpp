// Opening the lookup dialog TF_PesquisaGlobal5 on a statement of 1,000,000 rows until it shows its
// first rows, against the peer a user would otherwise pick: a QDialog with a QTableView over a
// QSqlQueryModel of the same statement, shown until its first rows show (goal: the lookup no
// slower). A search in the lookup is timed against a QSqlQuery that runs the same statement (the
// same condition bound as a parameter) and fetches its first batch. Best of five; prints the times
// and the ratios.

#include "BenchMain.h"
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "search/C_PesquisaGlobal5.h"
#include "server/StandInServer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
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

// The peer a user would pick for a lookup: a dialog with a table over a QSqlQueryModel, shown
// modally until its first rows show, then closed.
class PeerDialog {
public:
    explicit PeerDialog(korva::db::Connection& session)
        : m_session(session)
        , m_view(new QTableView(&m_dialog)) {
        auto* layout = new QVBoxLayout(&m_dialog);
        layout->addWidget(m_view);
        m_view->setModel(&m_model);
        m_dialog.resize(700, 500);
    }

    double open(const QString& sql) {
        QElapsedTimer timer;
        double shownMs = 0;
        QTimer::singleShot(0, &m_dialog, [&] {
            shownMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            if (m_model.rowCount() == 0)
                std::fprintf(stderr, "the peer dialog shows no rows\n");
            m_dialog.reject();
        });
        timer.start();
        m_model.setQuery(sql, m_session.database());
        m_dialog.exec();
        m_model.clear();
        return shownMs;
    }

private:
    korva::db::Connection& m_session;
    QDialog m_dialog;
    QTableView* m_view;
    QSqlQueryModel m_model;
};

//! The dialog and its peers, best of five.
int compare(const QStringList& arguments) {
    // A folder given as the argument keeps the database between runs; it is built when missing.
    QTemporaryDir temp;
    const QString dir = !arguments.isEmpty() ? arguments.at(0) : temp.path() + QStringLiteral("/db");
    if (!QDir(dir).exists()) {
        std::printf("building %d rows...\n", Rows);
        korva::bench::fillLedger(dir, Rows);
    }
    const auto session = korva::server::openSession(dir);
    korva::db::Database dataBase(QStringLiteral("Data_Base"));
    dataBase.attach(session.get());

    korva::TF_PesquisaGlobal5 dialog;
    PeerDialog peerDialog(*session);
    double openBest = 1e18, searchBest = 1e18, peerOpenBest = 1e18, peerSearchBest = 1e18;
    double batchBest = 1e18;
    for (int run = 0; run < 5; ++run) {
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
        peerOpenBest = std::min(peerOpenBest, peerDialog.open(Select));
        batchBest = std::min(batchBest, peer(*session, Select, {}));
        peerSearchBest =
            std::min(peerSearchBest, peer(*session,
                                          QStringLiteral("SELECT * FROM (") + Select +
                                              QStringLiteral(") WHERE Upper(\"HISTORICO\") LIKE ?"),
                                          {Word.toUpper() + QLatin1Char('%')}));
    }
    std::printf("open until the first rows show : dialog %8.2f ms  QDialog + QTableView + QSqlQueryModel "
                "%8.2f ms  ratio %.2f (goal <= 1.00)\n",
                openBest, peerOpenBest, openBest / peerOpenBest);
    std::printf("  (a bare QSqlQuery fetching the first %d rows, no window: %8.2f ms)\n", FirstBatch,
                batchBest);
    std::printf(
        "search (Iniciado, %d rows)  : dialog %8.2f ms  QSqlQuery first %d rows %8.2f ms  ratio %.2f\n", Rows,
        searchBest, FirstBatch, peerSearchBest, searchBest / peerSearchBest);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return korva::bench::benchmarkMain<QApplication>(argc, argv, compare);
}
