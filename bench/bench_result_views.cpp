// The period editor's four result views and the two drill-downs on a large period, each beside a
// plain pass over the same movements (or production-line rows): one GROUP BY, or one filtered
// SELECT for the drill-downs, without the tree walk, the joins and the formatting. Both sides run
// through the module's dataset and read every row. The goal is each view at most 2x its plain pass.
//
// The whole editor opening is measured too: the result views of the real period editor (the
// branch list and the views of the page in front, with their grids, footers and display formats)
// reloaded as the editor's showing reloads them, then painted; beside it the plain passes of the
// views that page shows, one after the other: the cost-object view's on the calculation page, the
// three closing views' on the closing page. The goal there is at most 1.5x. bench_editor_waits
// measures the same on the real editor as a user meets it.
//
// The period is generated here: 5,460 cost objects on 6 levels (4 roots, 4 children each), 50
// apportionment groups, 20 branches of head office 1 and the movements, 20 % of them on inner cost
// objects so that the cost-object view meets ancestors with costs of their own.
//
//   bench_result_views [movements (default 1000000)]

#include "BenchMain.h"
#include "BenchSupport.h"
#include "costing/ApportionmentGroupsView.h"
#include "costing/ApuracaoResultViews.h"
#include "costing/CostObjectView.h"
#include "costing/DepartmentalCostView.h"
#include "costing/ProductionLinesView.h"
#include "costing/U_ApuracaoCusteio.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/grid/BandedTableView.h"
#include "platform/ui/Application.h"
#include "server/SqliteStatement.h"
#include "server/StandInServer.h"
#include "statements/ResultViewStatements.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

using namespace korva;

namespace {

constexpr int kRepetitions = 3;
constexpr qint64 kPeriod = 900000;
constexpr qint64 kHeadOffice = 1;
constexpr int kBranches = 20;
constexpr int kGroups = 50;
constexpr int kRoots = 4;
constexpr int kChildren = 4;
constexpr int kLevels = 6;
constexpr int kLines = 200;

double bestOf(const std::function<void()>& measured) {
    return bench::bestOf(kRepetitions, measured);
}

void run(sqlite3* db, const char* sql) {
    server::SqliteStatement(db, QString::fromLatin1(sql)).execute();
}

struct Tree {
    std::vector<qint64> all;
    std::vector<qint64> leaves;
    std::vector<qint64> inner;
};

//! Cost objects in level order: the children of cost object k are kRoots + (k - 1) * kChildren + 1
//! and the next three; the classification extends the parent's by two digits.
Tree insertCostObjects(sqlite3* db) {
    Tree tree;
    server::SqliteStatement insert(db,
                                   QStringLiteral("INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (?, ?, ?, ?)"));
    std::map<qint64, QString> classification;
    std::vector<qint64> level;
    for (qint64 code = 1; code <= kRoots; ++code) {
        level.push_back(code);
        classification[code] = QString::number(code);
        insert.bindInt(1, code);
        insert.bindNull(2);
        insert.bindText(3, classification[code]);
        insert.bindText(4, QStringLiteral("OBJETO %1").arg(code));
        insert.execute();
    }
    qint64 next = kRoots;
    for (int depth = 1; depth < kLevels; ++depth) {
        std::vector<qint64> below;
        for (const qint64 parent : level) {
            tree.inner.push_back(parent);
            for (int child = 1; child <= kChildren; ++child) {
                const qint64 code = ++next;
                below.push_back(code);
                classification[code] =
                    classification[parent] + QStringLiteral(".%1").arg(child, 2, 10, QLatin1Char('0'));
                insert.bindInt(1, code);
                insert.bindInt(2, parent);
                insert.bindText(3, classification[code]);
                insert.bindText(4, QStringLiteral("OBJETO %1").arg(code));
                insert.execute();
            }
        }
        level = std::move(below);
    }
    tree.leaves = level;
    tree.all = tree.inner;
    tree.all.insert(tree.all.end(), tree.leaves.begin(), tree.leaves.end());
    return tree;
}

void insertPeriod(sqlite3* db, qint64 movements) {
    run(db, "BEGIN");
    run(db,
        "INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL)"
        " VALUES (900000, 1, '2030-01-01', '2030-01-31')");
    for (int branch = 1; branch <= kBranches; ++branch) {
        server::SqliteStatement company(db, QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, "
                                                           "RAZAO_SOCIAL) VALUES (?, ?)"));
        company.bindInt(1, branch);
        company.bindText(2, QStringLiteral("EMPRESA %1").arg(branch));
        company.execute();
    }
    for (int account = 1; account <= 10; ++account) {
        server::SqliteStatement insert(
            db, QStringLiteral("INSERT INTO KORVA_FIS.CONTA_CONTABIL VALUES (?, ?, ?, ?, ?)"));
        insert.bindInt(1, 3000 + account);
        insert.bindText(2, QString::number(3000 + account));
        insert.bindText(3, QStringLiteral("3.1.%1").arg(account));
        insert.bindText(4, QStringLiteral("CONTA %1").arg(account));
        insert.bindText(5, account <= 5 ? QStringLiteral("D") : QStringLiteral("I"));
        insert.execute();
    }
    for (int group = 1; group <= kGroups; ++group) {
        server::SqliteStatement insert(
            db, QStringLiteral("INSERT INTO KORVA_CST.GRUPO_RATEIO VALUES (?, ?, ?, ?)"));
        insert.bindInt(1, group);
        insert.bindText(2, QStringLiteral("GRUPO %1").arg(group));
        insert.bindInt(3, group);
        insert.bindInt(4, 100);
        insert.execute();
    }
    const Tree tree = insertCostObjects(db);

    std::mt19937 random(1);
    const auto between = [&](qint64 low, qint64 high) {
        return low + static_cast<qint64>(random() % static_cast<std::uint32_t>(high - low + 1));
    };
    server::SqliteStatement insert(
        db, QStringLiteral("INSERT INTO KORVA_CST.APURACAO_MOVIMENTO VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (qint64 id = 1; id <= movements; ++id) {
        const std::vector<qint64>& pool = between(1, 5) == 1 ? tree.inner : tree.leaves;
        const qint64 costObject =
            pool[static_cast<std::size_t>(between(0, static_cast<qint64>(pool.size()) - 1))];
        const qint64 kind = between(1, 10);
        const char* const origin = kind <= 4 ? "D" : kind <= 8 ? "I" : "R";
        double amount = static_cast<double>(between(100, 1000000)) / 100.0;
        if (*origin == 'R' && kind == 10)
            amount = -amount;
        insert.bindInt(1, id);
        insert.bindInt(2, kPeriod);
        insert.bindInt(3, between(1, kBranches));
        insert.bindInt(4, costObject);
        insert.bindInt(5, 3000 + between(1, 10));
        if (between(1, 10) <= 4)
            insert.bindNull(6);
        else
            insert.bindInt(6, between(1, kGroups));
        insert.bindText(7, QString::fromLatin1(origin));
        insert.bindDouble(8, amount);
        if (*origin == 'R')
            insert.bindInt(
                9, tree.all[static_cast<std::size_t>(between(0, static_cast<qint64>(tree.all.size()) - 1))]);
        else
            insert.bindNull(9);
        insert.execute();
    }

    // Production lines of every branch, with cost bases of every unit, half of them of type "M".
    for (int line = 1; line <= kLines; ++line) {
        const qint64 company = (line - 1) % kBranches + 1;
        server::SqliteStatement l(
            db, QStringLiteral("INSERT INTO KORVA_PCP.LINHA_PRODUCAO VALUES (?, ?, ?, ?, ?)"));
        l.bindInt(1, line);
        l.bindText(2, QStringLiteral("LINHA %1").arg(line));
        l.bindInt(3, company);
        l.bindText(4, line % 2 ? QStringLiteral("M") : QStringLiteral("P"));
        l.bindInt(5, tree.leaves[static_cast<std::size_t>(line)]);
        l.execute();
        server::SqliteStatement a(
            db, QStringLiteral("INSERT INTO KORVA_CST.APURACAO_LINHA VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        a.bindInt(1, line);
        a.bindInt(2, kPeriod);
        a.bindInt(3, line);
        a.bindInt(4, tree.leaves[static_cast<std::size_t>(line)]);
        a.bindDouble(5, 1000.0 * line);
        a.bindInt(6, 20);
        a.bindDouble(7, 500.0 * line);
        a.bindDouble(8, 300.0 * line);
        a.execute();
    }
    for (int unit = 1; unit <= kBranches; ++unit) {
        for (int half = 0; half < 2; ++half) {
            const qint64 base = unit * 2 + half;
            server::SqliteStatement b(
                db, QStringLiteral("INSERT INTO KORVA_CST.BASE_CUSTO VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            b.bindInt(1, base);
            b.bindInt(2, unit);
            b.bindText(3, half ? QStringLiteral("2030-01-16") : QStringLiteral("2030-01-01"));
            b.bindText(4, half ? QStringLiteral("2030-01-31") : QStringLiteral("2030-01-15"));
            for (int column = 5; column <= 10; ++column)
                b.bindDouble(column, 100.0 * column + half);
            b.execute();
            for (int line = unit; line <= kLines; line += kBranches) {
                server::SqliteStatement bl(
                    db,
                    QStringLiteral("INSERT INTO KORVA_CST.BASE_CUSTO_LINHA VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
                bl.bindInt(1, base);
                bl.bindInt(2, line);
                for (int column = 3; column <= 8; ++column)
                    bl.bindDouble(column, 10.0 * column + half);
                bl.execute();
            }
        }
    }
    run(db, "COMMIT");
    run(db, "ANALYZE");
}

struct Measure {
    const char* name;
    const db::Statement* view;
    std::map<QString, double> params;
    QStringList plain;
};

//! Opens the statement and reads every row; returns the row count.
int openAndRead(const db::Statement& statement, const std::map<QString, double>& params) {
    db::Query query;
    query.setStatement(statement);
    for (const auto& [name, value] : params)
        query.paramByName(name).setNumber(value);
    query.open();
    const int rows = query.recordCount();
    query.close();
    return rows;
}

//! The real period editor on the period, opened from the costing list as a double click on the
//! period opens it; the benchmark reloads its views while it shows.
class PeriodEditor {
public:
    explicit PeriodEditor(qint64 period) {
        // An error in the editor's handlers ends the benchmark: its figures would mean nothing.
        m_application.setExceptionHandler([](QObject*, const std::exception& error) {
            std::fprintf(stderr, "error in the editor: %s\n", error.what());
            std::exit(1);
        });
        bench::setSessionCompany(kHeadOffice);
        m_list->ensureCreated();
        m_list->show();
        QApplication::processEvents();
        if (!m_list->MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), period)) {
            std::fprintf(stderr, "the period list has no period %lld\n", static_cast<long long>(period));
            std::exit(1);
        }
    }
    ~PeriodEditor() = default;
    PeriodEditor(const PeriodEditor&) = delete;
    PeriodEditor& operator=(const PeriodEditor&) = delete;

    //! Runs the steps while the editor shows modally, then closes it.
    void whileShown(const std::function<void()>& steps) {
        bool ran = false;
        QTimer::singleShot(0, m_list.get(), [&] {
            ran = true;
            editor().resize(1100, 700);
            steps();
            editor().hide();
        });
        emit m_list->cxGridPrincipalDBBandedTableView1->gridDoubleClicked();
        if (!ran) {
            std::fprintf(stderr, "the editor did not show\n");
            std::exit(1);
        }
    }
    //! Reloads every view as the editor's showing does and paints the page in front.
    void open() {
        editor().ResultViews->reopenAll();
        editor().repaint();
        QApplication::processEvents();
    }
    int rows() {
        const costing::ApuracaoResultViews& views = *editor().ResultViews;
        int rows = 0;
        for (db::Query* view :
             {views.costObjects().Q_Apuracao, views.apportionmentGroups().Q_Rateio,
              views.departmentalCost().Q_CustoDepartamental, views.productionLines().Q_LinhasProducao})
            rows += view->isActive() ? view->fetchedCount() : 0;
        return rows;
    }
    void showClosingPage() {
        editor().PageControlPrincipal->setCurrentWidget(editor().tabFechamento);
        QApplication::processEvents();
    }

private:
    TF_ApuracaoCusteioDetalhe& editor() {
        TF_ApuracaoCusteioDetalhe* const window = m_list->builtPeriodEditor();
        if (!window || !window->ResultViews) {
            std::fprintf(stderr, "the list has no editor\n");
            std::exit(1);
        }
        return *window;
    }

    ui::Application m_application;
    std::unique_ptr<TF_ApuracaoCusteio> m_list = std::make_unique<TF_ApuracaoCusteio>();
};

//! Each view and the editor's opening against their plain passes.
int compare(const QStringList& arguments) {
    const qint64 movements = !arguments.isEmpty() ? arguments.at(0).toLongLong() : 1000000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db"));
    server::createDatabase(path, {});
    const std::unique_ptr<db::Connection> connection = server::openSession(path);
    QElapsedTimer creation;
    creation.start();
    insertPeriod(server::handleOf(*connection), movements);
    std::printf("period with %lld movements, %d branches, %d groups, %d cost objects on %d levels: %.0f ms\n",
                static_cast<long long>(movements), kBranches, kGroups, 5460, kLevels,
                static_cast<double>(creation.elapsed()));
    db::Database dataBase(QStringLiteral("Data_Base"));
    dataBase.attach(connection.get());

    const double branch = kHeadOffice;
    const std::map<QString, double> filter{{QStringLiteral("ID_APURACAO_CUSTO"), kPeriod},
                                           {QStringLiteral("CODIGO_EMPRESA"), branch}};
    auto drill = [&](double group, double costObject) {
        std::map<QString, double> params = filter;
        params[QStringLiteral("ID_GRUPO_RATEIO")] = group;
        params[QStringLiteral("CODIGO_OBJETO_CUSTO")] = costObject;
        return params;
    };
    const QString scope = QStringLiteral(" WHERE ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO"
                                         " AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
    const QString from = QStringLiteral("  FROM KORVA_CST.APURACAO_MOVIMENTO") + scope;
    const std::vector<Measure> measures{
        {"cost by cost object (Q_Apuracao)",
         &costing::CostByCostObject,
         filter,
         {QStringLiteral("SELECT CODIGO_OBJETO_CUSTO, ID_GRUPO_RATEIO, SUM(VALOR)"),
          from + QStringLiteral(" AND ORIGEM IN ('D', 'I')"),
          QStringLiteral(" GROUP BY CODIGO_OBJETO_CUSTO, ID_GRUPO_RATEIO")}},
        {"apportionment groups (Q_Rateio)",
         &costing::ApportionmentGroups,
         filter,
         {QStringLiteral("SELECT ID_GRUPO_RATEIO, ORIGEM, SUM(VALOR)"), from,
          QStringLiteral(" AND ID_GRUPO_RATEIO IS NOT NULL GROUP BY ID_GRUPO_RATEIO, ORIGEM")}},
        {"departmental cost (Q_CustoDepartamental)",
         &costing::DepartmentalCost,
         filter,
         {QStringLiteral("SELECT CODIGO_OBJETO_CUSTO, ORIGEM, SUM(VALOR)"), from,
          QStringLiteral(" AND ID_GRUPO_RATEIO IS NULL GROUP BY CODIGO_OBJETO_CUSTO, ORIGEM")}},
        {"production lines (Q_LinhasProducao)",
         &costing::ProductionLines,
         {{QStringLiteral("ID_APURACAO_CUSTO"), kPeriod}, {QStringLiteral("CODIGO_EMPRESA"), 0}},
         {QStringLiteral("SELECT ID_LINHA_PRODUCAO, SUM(CUSTO_DIRETO), SUM(CUSTO_INDIRETO)"),
          QStringLiteral("  FROM KORVA_CST.APURACAO_LINHA WHERE ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO"),
          QStringLiteral(" GROUP BY ID_LINHA_PRODUCAO")}},
        {"drill-down into group 7",
         &costing::MovementDrillDown,
         drill(7, 0),
         {QStringLiteral("SELECT ID_APURACAO_MOVIMENTO, ORIGEM, VALOR"), from,
          QStringLiteral(" AND ID_GRUPO_RATEIO = :ID_GRUPO_RATEIO ORDER BY ID_APURACAO_MOVIMENTO")}},
        {"drill-down into cost object 1000",
         &costing::MovementDrillDown,
         drill(0, 1000),
         {QStringLiteral("SELECT ID_APURACAO_MOVIMENTO, ORIGEM, VALOR"), from,
          QStringLiteral(" AND ID_GRUPO_RATEIO IS NULL AND CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO"
                         " ORDER BY ID_APURACAO_MOVIMENTO")}},
    };

    std::printf("%-42s %8s %10s %10s %7s\n", "view (branch 1, best of 3)", "rows", "view ms", "plain ms",
                "ratio");
    std::vector<std::pair<db::Statement, std::map<QString, double>>> calculationPasses;
    std::vector<std::pair<db::Statement, std::map<QString, double>>> closingPasses;
    for (const Measure& m : measures) {
        int rows = 0;
        int plainRows = 0;
        const db::Statement plain(m.plain);
        const double viewMs = bestOf([&] { rows = openAndRead(*m.view, m.params); });
        std::map<QString, double> plainParams;
        for (const auto& [name, value] : m.params)
            if (plain.text(db::Dialect::SQLite).contains(QLatin1Char(':') + name))
                plainParams.insert({name, value});
        const double plainMs = bestOf([&] { plainRows = openAndRead(plain, plainParams); });
        std::printf("%-42s %8d %10.1f %10.1f %7.2f%s\n", m.name, rows, viewMs, plainMs, viewMs / plainMs,
                    viewMs / plainMs <= 2.0 ? "" : "  (goal <= 2)");
        (void)plainRows;
        if (m.view == &costing::CostByCostObject)
            calculationPasses.push_back({plain, plainParams});
        else if (m.view != &costing::MovementDrillDown)
            closingPasses.push_back({plain, plainParams});
    }

    // The editor opening: the branch list and the shown page's views with their grids, against the
    // plain passes of those views in a row.
    PeriodEditor editor(kPeriod);
    editor.whileShown([&] {
        for (const bool closingPage : {false, true}) {
            if (closingPage)
                editor.showClosingPage();
            const double plainMs = bestOf([&] {
                for (const auto& [statement, params] : closingPage ? closingPasses : calculationPasses)
                    openAndRead(statement, params);
            });
            const double editorMs = bestOf([&] { editor.open(); });
            std::printf("%-42s %8d %10.1f %10.1f %7.2f%s\n",
                        closingPage ? "editor opening on the closing page"
                                    : "editor opening (calculation page)",
                        editor.rows(), editorMs, plainMs, editorMs / plainMs,
                        editorMs / plainMs <= 1.5 ? "" : "  (goal <= 1.5)");
        }
    });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return korva::bench::benchmarkMain<QApplication>(argc, argv, compare);
}
