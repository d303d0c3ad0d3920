/*
 * Checks the cost comparison of two periods for a branch in three ways: against rows written out
 * by hand, against the result views each period already has, and against a join of two period
 * snapshots done in client code. The hand-written rows fix the exact text and order of the cells,
 * while the other two tests also run on the demo's periods 2 and 1, where expected values come
 * from a second query path. The column list and the query parameters are built by shared helpers,
 * so the statement tests read the same cells in the same order. A last test covers the list of
 * periods that can be chosen for comparison.
 */
#include "statements/ComparisonStatements.h"

#include "ComparisonFixture.h"
#include "costing/ComparisonSnapshot.h"
#include "statements/ResultViewStatements.h"

#include <cmath>
#include <set>

namespace korva::test {
namespace {

using costing::ComparisonKind;
using Rows = std::vector<QStringList>;

// Cells are compared as text, so a number has to be written with its two decimals, keys included
// ("901.00"), and an empty cell as "-".
QStringList row(std::initializer_list<const char*> cells) {
    QStringList r;
    for (const char* cell : cells)
        r << QString::fromUtf8(cell);
    return r;
}

//! The key, its description and each figure's four columns.
QStringList comparisonColumns(ComparisonKind kind) {
    // The order per figure is this period, other period, difference, percent. The literal rows and
    // the cells built in the join test depend on it. A kind with three figures thus gives 2 + 3 *
    // 4 = 14 cells.
    QStringList columns{QStringLiteral("CHAVE"), QStringLiteral("DESCRICAO")};
    for (const QString& f : costing::comparisonDimension(kind).figures)
        columns << costing::thisColumn(f) << costing::otherColumn(f) << costing::differenceColumn(f)
                << costing::percentColumn(f);
    return columns;
}

// ID_APURACAO_CUSTO carries this period and ID_APURACAO_OUTRA the one it is measured against.
// Swapping them turns the sign of the differences and changes the base of the percentages.
std::map<QString, double> comparing(double branch, double thisPeriod = ComparisonFixture::ThisPeriod,
                                    double otherPeriod = ComparisonFixture::OtherPeriod) {
    return {{QStringLiteral("ID_APURACAO_CUSTO"), thisPeriod},
            {QStringLiteral("ID_APURACAO_OUTRA"), otherPeriod},
            {QStringLiteral("CODIGO_EMPRESA"), branch}};
}

class ComparisonStatementsTest : public ComparisonFixture {
protected:
    // Runs on the fixture's two periods, because comparing() is called without its period
    // arguments. Tests on other periods have to bind the parameters themselves.
    Rows compared(ComparisonKind kind, double branch) {
        return rowsOf(costing::comparisonStatement(kind), comparing(branch), comparisonColumns(kind));
    }
};

// Worked out by hand from the fixture's movements: rows on both sides, a key in one period only
// (empty cells on the other side, the difference counting the empty side as 0), a percent at the
// threshold, the other side 0 (no percent).
TEST_F(ComparisonStatementsTest, CostObjectsOfABranchSideBySide) {
    // The order of the rows is part of the check: 901001 stands before 902, so this is not numeric
    // order. Cell A1 shows the arithmetic: 1365 - 1300 = 65, and 65 / 1300 = 5.00 percent. SETOR A
    // has nothing in this period, so its difference is 0 - 25 = -25, or -100 percent. SETOR B has
    // no other side to divide by, so its percent stays empty although the difference is 80.
    EXPECT_EQ(compared(ComparisonKind::CostObject, 1),
              (Rows{row({"901.00", "SETOR A", "-", "25.00", "-25.00", "-100.00", "-", "150.00", "-150.00",
                         "-100.00", "-", "175.00", "-175.00", "-100.00"}),
                    row({"901001.00", "CELULA A1", "1365.00", "1300.00", "65.00", "5.00", "263.00", "250.00",
                         "13.00", "5.20", "1628.00", "1550.00", "78.00", "5.03"}),
                    row({"901002.00", "CELULA A2", "300.00", "400.00", "-100.00", "-25.00", "0.00", "0.00",
                         "0.00", "-", "300.00", "400.00", "-100.00", "-25.00"}),
                    row({"902.00", "SETOR B", "80.00", "-", "80.00", "-", "0.00", "-", "0.00", "-", "80.00",
                         "-", "80.00", "-"})}));
}

// A branch with only one period's movements, the other branch with the same figure in both, and a
// branch without any (no row at all).
TEST_F(ComparisonStatementsTest, OtherBranchesAndAnEmptyBranch) {
    // A zero difference still has a percent of 0.00 when the other side is 700, but none when the
    // other side is 0.
    const Rows branch11{row({"902001.00", "CELULA B1", "700.00", "700.00", "0.00", "0.00", "0.00", "0.00",
                             "0.00", "-", "700.00", "700.00", "0.00", "0.00"})};
    EXPECT_EQ(compared(ComparisonKind::CostObject, 11), branch11);
    // An empty cell and a 0.00 are different results here: the direct cost is empty in this period
    // and 0.00 in the other, which gives a difference of 0.00 and no percent.
    const Rows branch13{row({"902001.00", "CELULA B1", "-", "0.00", "0.00", "-", "-", "60.00", "-60.00",
                             "-100.00", "-", "60.00", "-60.00", "-100.00"})};
    EXPECT_EQ(compared(ComparisonKind::CostObject, 13), branch13);
    for (const ComparisonKind kind : costing::comparisonKinds())
        EXPECT_TRUE(compared(kind, 12).empty()) << "branch 12 has no movement in either period";
}

// The group keeps its one row under its new name; the groups of January only keep theirs.
TEST_F(ComparisonStatementsTest, GroupsByTheirKeyAcrossARename) {
    // The percent is taken on the absolute value of the other side, so its sign follows the
    // difference. In the last figure of GRUPO UM NOVO, -150 - (-120) = -30, and -30 / 120 gives
    // -25.00, where dividing by -120 would give +25.00. GRUPO TRANSF goes from -80 to nothing: 0 -
    // (-80) = 80, which is 100.00 percent.
    EXPECT_EQ(
        compared(ComparisonKind::Group, 1),
        (Rows{row({"901.00",  "GRUPO UM NOVO", "300.00", "325.00", "-25.00", "-7.69",
                   "0.00",    "0.00",          "0.00",   "-",      "450.00", "445.00",
                   "5.00",    "1.12",          "150.00", "120.00", "30.00",  "25.00",
                   "-150.00", "-120.00",       "-30.00", "-25.00"}),
              row({"902.00", "GRUPO DOIS", "-", "0.00",  "0.00",   "-",       "-", "50.00",
                   "-50.00", "-100.00",    "-", "50.00", "-50.00", "-100.00", "-", "0.00",
                   "0.00",   "-",          "-", "0.00",  "0.00",   "-"}),
              row({"903.00", "GRUPO TRANSF", "-",    "0.00", "0.00", "-",    "-",    "0.00", "0.00", "-",
                   "-",      "0.00",         "0.00", "-",    "-",    "0.00", "0.00", "-",    "-",    "-80.00",
                   "80.00",  "100.00"})}));
}

TEST_F(ComparisonStatementsTest, ProductionLinesActualsAndQuantity) {
    // The total of LINHA ABATE differs by 14.00 on 1234847.89, about 0.001 percent, which shows as
    // 0.00 and not as an empty cell: a percent that rounds to zero is still a percent. The
    // quantity is a fourth figure with the same four columns, here -345.60 / 12345.60 = -2.80.
    EXPECT_EQ(compared(ComparisonKind::ProductionLine, 1),
              (Rows{row({"901.00", "LINHA ABATE", "1234567.89", "1234567.89", "0.00", "0.00", "294.00",
                         "280.00", "14.00", "5.00", "1234861.89", "1234847.89", "14.00", "0.00", "12000.00",
                         "12345.60", "-345.60", "-2.80"}),
                    row({"902.00", "LINHA EMBUTIDOS", "-", "900.00", "-900.00", "-100.00", "-", "250.00",
                         "-250.00", "-100.00", "-", "1150.00", "-1150.00", "-100.00", "-", "5000.00",
                         "-5000.00", "-100.00"})}));
    // The same kind for another branch must yield only that branch's line. The total's percent
    // comes from the totals, 7 / 77 = 9.09, and is not a sum or mean of the 10.00 and 0.00 before
    // it.
    EXPECT_EQ(compared(ComparisonKind::ProductionLine, 11),
              (Rows{row({"903.00", "LINHA FILIAL", "77.00", "70.00", "7.00", "10.00", "7.00", "7.00", "0.00",
                         "0.00", "84.00", "77.00", "7.00", "9.09", "110.00", "100.00", "10.00", "10.00"})}));
}

//! The view's figures per key for a branch: a statement's rows summed by a key column.
std::map<double, std::pair<double, double>> viewSums(const db::Statement& view, double period, double branch,
                                                     const QString& key, const QString& direct,
                                                     const QString& indirect) {
    // A result view takes a single period, so the caller needs one call for each side of the
    // comparison.
    db::Query q;
    q.setStatement(view);
    q.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(period);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(branch);
    q.open();
    std::map<double, std::pair<double, double>> sums;
    for (q.first(); !q.eof(); q.next()) {
        // A key seen for the first time starts at a pair of zeros, so several view rows with the
        // same key simply add up.
        auto& s = sums[q.fieldByName(key).asDouble()];
        s.first += q.fieldByName(direct).asDouble();
        s.second += q.fieldByName(indirect).asDouble();
    }
    return sums;
}

// Ties a comparison kind to the view that must agree with it and to the names of that view's key,
// direct and indirect cost columns, which differ from view to view.
struct ViewOfKind {
    ComparisonKind kind;
    const db::Statement* view;
    const char* key;
    const char* direct;
    const char* indirect;
};

// "This period" and "the other period" of every row are the result view's own figures of that
// period for the same branch, on the demo's calculated periods 2 and 1 as on the fixture's; a view
// row without movements (an ancestor, a group without any) has no comparison row.
TEST_F(ComparisonStatementsTest, EachSideEqualsTheViewOfItsPeriodForTheBranch) {
    const ViewOfKind views[] = {{ComparisonKind::CostObject, &costing::CostByCostObject,
                                 "CODIGO_OBJETO_CUSTO", "CUSTO_DIRETO", "CUSTO_INDIRETO"},
                                {ComparisonKind::Group, &costing::ApportionmentGroups, "ID_GRUPO_RATEIO",
                                 "CUSTOS_DIRETOS", "CUSTOS_INDIRETOS"},
                                {ComparisonKind::ProductionLine, &costing::ProductionLines,
                                 "ID_APURACAO_LINHA", "CUSTO_DIRETO", "CUSTO_INDIRETO"}};
    // The first of each pair is "this period", the second the other one.
    const std::pair<double, double> periods[] = {{2, 1}, {ThisPeriod, OtherPeriod}};
    // Counts the sides really checked against a view. Inside this test the name hides the
    // fixture's compared() method.
    int compared = 0;
    for (const auto& [mine, other] : periods)
        for (const double branch : {1.0, 11.0, 13.0}) {
            for (const ViewOfKind& v : views) {
                SCOPED_TRACE(QStringLiteral("periods %1/%2 branch %3 kind %4")
                                 .arg(mine)
                                 .arg(other)
                                 .arg(branch)
                                 .arg(static_cast<int>(v.kind))
                                 .toStdString());
                // The line view is keyed per period's row: its key is taken through the line.
                const auto expected = [&](double period) {
                    auto sums = viewSums(*v.view, period, branch, QString::fromLatin1(v.key),
                                         QString::fromLatin1(v.direct), QString::fromLatin1(v.indirect));
                    if (v.kind != ComparisonKind::ProductionLine)
                        return sums;
                    // The view's key identifies a line within one period, so it cannot match
                    // across two periods; the comparison's CHAVE is the line itself. Each sum is
                    // therefore moved to its ID_LINHA_PRODUCAO. It is assigned, not added, which
                    // relies on a line having one row per period.
                    std::map<double, std::pair<double, double>> byLine;
                    for (const auto& [id, s] : sums) {
                        db::Query line;
                        line.setSql({QStringLiteral("SELECT ID_LINHA_PRODUCAO FROM KORVA_CST.APURACAO_LINHA "
                                                    "WHERE ID_APURACAO_LINHA = :ID")});
                        line.paramByName(QStringLiteral("ID")).setNumber(id);
                        line.open();
                        byLine[line.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asDouble()] = s;
                    }
                    return byLine;
                };
                const auto mineView = expected(mine);
                const auto otherView = expected(other);
                db::Query q;
                q.setStatement(costing::comparisonStatement(v.kind));
                for (const auto& [name, value] : comparing(branch, mine, other))
                    q.paramByName(name).setNumber(value);
                q.open();
                // Walking the comparison's rows cannot reveal a row that is missing, so the keys
                // are kept for the reverse check after the loop.
                std::set<double> keys;
                for (q.first(); !q.eof(); q.next()) {
                    const double key = q.fieldByName(QStringLiteral("CHAVE")).asDouble();
                    keys.insert(key);
                    // Checks one side of the current row. A key the view does not know must leave
                    // both cells null, not zero; otherwise both costs must agree. The return
                    // leaves only this lambda, so the other side is still checked.
                    const auto side = [&](const std::map<double, std::pair<double, double>>& view,
                                          const QString& directColumn, const QString& indirectColumn) {
                        const auto found = view.find(key);
                        const db::Field& d = q.fieldByName(directColumn);
                        const db::Field& i = q.fieldByName(indirectColumn);
                        if (found == view.end()) {
                            EXPECT_TRUE(d.isNull()) << "key " << key;
                            EXPECT_TRUE(i.isNull()) << "key " << key;
                            return;
                        }
                        // The tolerance of half a hundredth absorbs floating-point noise from
                        // summing the view's rows, yet still catches a difference of one cent.
                        EXPECT_NEAR(d.asDouble(), found->second.first, 0.005) << "key " << key;
                        EXPECT_NEAR(i.asDouble(), found->second.second, 0.005) << "key " << key;
                        ++compared;
                    };
                    side(mineView, costing::thisColumn(QStringLiteral("CUSTO_DIRETO")),
                         costing::thisColumn(QStringLiteral("CUSTO_INDIRETO")));
                    side(otherView, costing::otherColumn(QStringLiteral("CUSTO_DIRETO")),
                         costing::otherColumn(QStringLiteral("CUSTO_INDIRETO")));
                }
                // Every view key with figures has its row.
                for (const auto* view : {&mineView, &otherView})
                    for (const auto& [key, s] : *view)
                        if (s.first != 0 || s.second != 0) {
                            EXPECT_TRUE(keys.count(key)) << "key " << key << " has no comparison row";
                        }
            }
        }
    // Without this floor the test would pass with nothing compared if the queries returned no
    // rows.
    EXPECT_GT(compared, 20) << "too few sides were compared to mean anything";
}

// The client-side join of two periods' snapshots gives the comparison statement's rows, for every
// branch and dimension, on the demo's periods as on the fixture's.
TEST_F(ComparisonStatementsTest, JoinedSnapshotsEqualTheComparisonStatement) {
    // The demo's pair runs in both directions, so a join that mixed up its sides, or took the
    // percent on the wrong one, would show.
    const std::pair<double, double> periods[] = {{2, 1}, {1, 2}, {ThisPeriod, OtherPeriod}};
    int rows = 0;
    for (const auto& [mine, other] : periods) {
        // Each snapshot is read once per pair and then serves all branches and kinds; the branch
        // is chosen only when the two are joined.
        const costing::ComparisonSnapshot mineSnapshot = costing::ComparisonSnapshot::read(mine);
        const costing::ComparisonSnapshot otherSnapshot = costing::ComparisonSnapshot::read(other);
        for (const double branch : {1.0, 11.0, 12.0, 13.0})
            for (const ComparisonKind kind : costing::comparisonKinds()) {
                SCOPED_TRACE(QStringLiteral("periods %1/%2 branch %3 kind %4")
                                 .arg(mine)
                                 .arg(other)
                                 .arg(branch)
                                 .arg(static_cast<int>(kind))
                                 .toStdString());
                const QStringList columns = comparisonColumns(kind);
                const Rows expected =
                    rowsOf(costing::comparisonStatement(kind), comparing(branch, mine, other), columns);
                Rows joined;
                for (const costing::ComparisonRow& r :
                     costing::compareSnapshots(mineSnapshot, otherSnapshot, kind, branch)) {
                    // Formats like the expected rows, with "-" for null and two decimals
                    // otherwise, so a null that turned into 0 on either path makes the texts
                    // differ.
                    const auto text = [](const QVariant& v) {
                        return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'f', 2);
                    };
                    QStringList cells{text(r.key), r.labels.at(0).toString()};
                    // Appends the cells in the order of comparisonColumns(); the two must change
                    // together.
                    for (const costing::ComparisonRow::Figure& f : r.figures)
                        cells << text(f.thisPeriod) << text(f.otherPeriod) << text(f.difference)
                              << text(f.percent);
                    joined.push_back(cells);
                }
                // Compares whole lists, so the join must also deliver the statement's row order.
                // Branch 12 covers the case where both are empty in the fixture's periods.
                EXPECT_EQ(joined, expected);
                rows += static_cast<int>(expected.size());
            }
    }
    EXPECT_GT(rows, 30) << "the demo's periods should give rows to compare";
}

TEST_F(ComparisonStatementsTest, ComparablePeriodsAreTheCompanysOtherCalculatedOnesLatestFirst) {
    // The list must match in full: an extra period, a missing one or a different order fails.
    EXPECT_EQ(rowsOf(costing::ComparablePeriods, {{QStringLiteral("ID_APURACAO_CUSTO"), ThisPeriod}},
                     {QStringLiteral("ID_APURACAO_CUSTO")}),
              (Rows{row({"900.00"}), row({"2.00"}), row({"1.00"})}));
}

} // namespace
} // namespace korva::test
