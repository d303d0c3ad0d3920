// How the statements that read a period's movements grow with the movements: the branch list, the
// four result views, the two drill-downs and the apportionment flow's bands, each timed on a
// stand-in folder made by `korva-db create DIR --data large` and again after period 1's movements
// have been copied three times over (four times the movements, each key with four times its rows),
// for period 1 and the branch the editor shows first ("<Matriz>", the period's own company). A
// plan whose work grows with the rows it reads grows by about 4; a join whose cost is the product
// of two row counts grows by about 16. Goal: at most 5.
//
// More postings do not make as many more movements: `--postings 4000000` gives period 1 only about
// 1.45 times the movements of the default, since a movement sums the postings of one company, cost
// object, account and origin. Hence the copies.
//
// Each statement runs through the module's dataset and every row is read, best of five. The two
// sizes are two copies of the folder, each with a session of its own, and every reading at one size
// is followed by one at the other, so that a machine whose speed drifts meets both alike. The
// growth is that of the processor time the benchmark's thread spent (user and system, so reading
// the files counts), which waiting for a processor on a shared machine does not inflate; the wall
// times are printed beside it. The drill-downs use the group and the cost object with the most
// movements of the branch.
//
//   bench_statement_growth LARGE_DIR [--dump DIR]
//
// The folder is copied to two temporary folders first and left as it is. --dump writes every
// statement's rows at the first size to DIR, one file per statement, to compare the rows before and
// after a change of a statement's text.

#include "BenchMain.h"
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "server/StandInServer.h"
#include "statements/ApportionmentFlowStatements.h"
#include "statements/ResultViewStatements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace korva;
using bench::bestTiming;
using bench::bind;
using bench::copyFolder;
using bench::execute;
using bench::fail;
using bench::openAndRead;
using bench::Params;
using bench::scalar;
using bench::Timing;

namespace {

constexpr int kRepetitions = 5;
constexpr int kCopies = 3;
constexpr double kPeriod = 1;
constexpr double kGoal = 5.0;

struct Measured {
    const char* name;
    const db::Statement* statement;
    Params params;
};

//! Every row of the statement, one line each, values separated by tabs, numbers at full precision.
void dumpRows(const db::Statement& statement, const Params& params, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write %1").arg(path));
    QTextStream out(&file);
    db::Query query;
    bind(query, statement, params);
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        QStringList values;
        for (int i = 0; i < query.fieldCount(); ++i) {
            const db::Field& field = query.field(i);
            values << (field.isNull()                          ? QStringLiteral("<null>")
                       : field.kind() == db::FieldKind::Number ? QString::number(field.asDouble(), 'g', 17)
                                                               : field.asString());
        }
        out << values.join(QLatin1Char('\t')) << '\n';
    }
    query.close();
}

//! The statements and their parameters, chosen on the folder's data.
std::vector<Measured> statementsFor(db::Connection& connection) {
    const double matriz = scalar(
        connection,
        QStringLiteral("SELECT CODIGO_EMPRESA FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = 1"));
    const QString ofBranch = QStringLiteral(" FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = 1"
                                            " AND CODIGO_EMPRESA = %1")
                                 .arg(matriz);
    const double group =
        scalar(connection, QStringLiteral("SELECT ID_GRUPO_RATEIO") + ofBranch +
                               QStringLiteral(" AND ID_GRUPO_RATEIO IS NOT NULL GROUP BY "
                                              "ID_GRUPO_RATEIO ORDER BY COUNT(*) DESC, 1 LIMIT 1"));
    const double costObject =
        scalar(connection, QStringLiteral("SELECT CODIGO_OBJETO_CUSTO") + ofBranch +
                               QStringLiteral(" AND ID_GRUPO_RATEIO IS NULL GROUP BY CODIGO_OBJETO_CUSTO"
                                              " ORDER BY COUNT(*) DESC, 1 LIMIT 1"));
    const Params view{{QStringLiteral("ID_APURACAO_CUSTO"), kPeriod},
                      {QStringLiteral("CODIGO_EMPRESA"), matriz}};
    Params ofGroup = view;
    ofGroup[QStringLiteral("ID_GRUPO_RATEIO")] = group;
    ofGroup[QStringLiteral("CODIGO_OBJETO_CUSTO")] = 0;
    Params ofCostObject = view;
    ofCostObject[QStringLiteral("ID_GRUPO_RATEIO")] = 0;
    ofCostObject[QStringLiteral("CODIGO_OBJETO_CUSTO")] = costObject;
    std::printf(
        "period 1, branch <Matriz> (company %.0f); drill-downs into group %.0f and cost object %.0f\n",
        matriz, group, costObject);
    return {
        {"BranchList", &costing::BranchList, {{QStringLiteral("CODIGO_EMPRESA"), matriz}}},
        {"CostByCostObject", &costing::CostByCostObject, view},
        {"ApportionmentGroups", &costing::ApportionmentGroups, view},
        {"DepartmentalCost", &costing::DepartmentalCost, view},
        {"ProductionLines", &costing::ProductionLines, view},
        {"MovementDrillDown (group)", &costing::MovementDrillDown, ofGroup},
        {"MovementDrillDown (cost object)", &costing::MovementDrillDown, ofCostObject},
        {"ApportionmentFlowBands", &costing::ApportionmentFlowBands, view},
    };
}

//! How many movements the session's period 1 has, and how many of them are its own company's.
void printMovements(db::Connection& connection) {
    std::printf(
        "%.0f movements in period 1, %.0f of the branch\n",
        scalar(connection, QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO"
                                          " WHERE ID_APURACAO_CUSTO = 1")),
        scalar(connection, QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO M"
                                          " JOIN KORVA_CST.APURACAO_CUSTO C ON C.ID_APURACAO_CUSTO ="
                                          " M.ID_APURACAO_CUSTO AND C.CODIGO_EMPRESA = M.CODIGO_EMPRESA"
                                          " WHERE M.ID_APURACAO_CUSTO = 1")));
}

struct Sizes {
    Timing small;
    Timing large;
};

//! Times every statement at both sizes, a reading on one session after a reading on the other,
//! each session attached as Data_Base in its turn.
std::vector<Sizes> timeAll(db::Database& dataBase, db::Connection& small, db::Connection& large,
                           const std::vector<Measured>& statements) {
    const auto readingOn = [&dataBase](db::Connection& session, const Measured& m) {
        dataBase.detach();
        dataBase.attach(&session);
        return bestTiming(1, [&] { return openAndRead(*m.statement, m.params); });
    };
    std::vector<Sizes> timings;
    for (const Measured& m : statements) {
        Sizes best;
        for (int i = 0; i < kRepetitions; ++i) {
            best.small.keepBest(readingOn(small, m));
            best.large.keepBest(readingOn(large, m));
        }
        timings.push_back(best);
    }
    return timings;
}

//! Every statement's rows at the first size, one file each, for comparing rows across a change.
void dumpAll(db::Database& dataBase, db::Connection& small, const std::vector<Measured>& statements,
             const QString& dumpDir) {
    dataBase.detach();
    dataBase.attach(&small);
    for (const Measured& m : statements)
        dumpRows(
            *m.statement, m.params,
            QDir(dumpDir).filePath(QString::fromLatin1(m.name).replace(QLatin1Char(' '), QLatin1Char('_')) +
                                   QStringLiteral(".txt")));
}

//! Adds period 1's movements kCopies more times, under new numbers.
void copyMovements(db::Connection& connection) {
    const double last = scalar(connection, QStringLiteral("SELECT MAX(ID_APURACAO_MOVIMENTO) FROM "
                                                          "KORVA_CST.APURACAO_MOVIMENTO"));
    connection.startTransaction();
    for (int copy = 1; copy <= kCopies; ++copy)
        execute(
            connection,
            QStringLiteral(
                "INSERT INTO KORVA_CST.APURACAO_MOVIMENTO (ID_APURACAO_MOVIMENTO, ID_APURACAO_CUSTO, "
                "CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO, ORIGEM, "
                "VALOR, CODIGO_OBJETO_ORIGEM) SELECT ID_APURACAO_MOVIMENTO + %1, ID_APURACAO_CUSTO, "
                "CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO, ORIGEM, "
                "VALOR, CODIGO_OBJETO_ORIGEM FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = 1"
                " AND ID_APURACAO_MOVIMENTO <= %2")
                .arg(static_cast<qint64>(last) * copy)
                .arg(static_cast<qint64>(last)));
    connection.commit();
}

//! Every statement at the folder's size and at four times its movements.
int compare(const QStringList& given) {
    QStringList arguments = given;
    QString dumpDir;
    if (const qsizetype dump = arguments.indexOf(QStringLiteral("--dump")); dump >= 0) {
        if (dump + 1 >= arguments.size())
            fail(QStringLiteral("--dump needs a folder"));
        dumpDir = arguments.at(dump + 1);
        arguments.remove(dump, 2);
        QDir().mkpath(dumpDir);
    }
    if (arguments.size() != 1)
        fail(QStringLiteral("usage: bench_statement_growth LARGE_DIR [--dump DIR]"));
    if (!QFileInfo::exists(QDir(arguments.at(0)).filePath(QStringLiteral("korva_cst.db"))))
        fail(QStringLiteral("%1 is not a stand-in folder").arg(arguments.at(0)));
    const QTemporaryDir smallDir;
    const QTemporaryDir largeDir;
    if (!smallDir.isValid() || !largeDir.isValid())
        fail(QStringLiteral("no temporary folder"));
    copyFolder(arguments.at(0), smallDir.path());
    copyFolder(arguments.at(0), largeDir.path());

    const std::unique_ptr<db::Connection> small = server::openSession(smallDir.path());
    const std::unique_ptr<db::Connection> large = server::openSession(largeDir.path());
    db::Database dataBase(QStringLiteral("Data_Base"));
    dataBase.attach(small.get());
    if (scalar(*small, QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.sqlite_schema WHERE type = 'index'"
                                      " AND name = 'APURACAO_MOVIMENTO_ORIGEM'")) == 0)
        std::printf(
            "note: the folder lacks the index APURACAO_MOVIMENTO_ORIGEM of the schema (made by an older "
            "korva-db); the flow's bands are measured without it\n");
    const std::vector<Measured> statements = statementsFor(*small);
    copyMovements(*large);
    printMovements(*small);
    printMovements(*large);
    if (!dumpDir.isEmpty())
        dumpAll(dataBase, *small, statements, dumpDir);
    const std::vector<Sizes> timings = timeAll(dataBase, *small, *large, statements);

    std::printf("%-34s %7s %8s %8s %7s %8s %8s %7s %7s\n", "statement (best of 5)", "rows", "wall ms",
                "cpu ms", "rows 4x", "wall 4x", "cpu 4x", "wall x", "growth");
    bool allMet = true;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const Timing& one = timings[i].small;
        const Timing& four = timings[i].large;
        const double growth = bench::ratio(four.cpuMs, one.cpuMs);
        allMet = allMet && growth <= kGoal;
        std::printf("%-34s %7d %8.1f %8.1f %7d %8.1f %8.1f %7.2f %7.2f (goal <= %.0f)\n", statements[i].name,
                    one.rows, one.ms, one.cpuMs, four.rows, four.ms, four.cpuMs,
                    bench::ratio(four.ms, one.ms), growth, kGoal);
    }
    std::printf("growth of every statement %s the goal\n", allMet ? "within" : "NOT within");
    dataBase.detach();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return korva::bench::benchmarkMain<QCoreApplication>(argc, argv, compare);
}
