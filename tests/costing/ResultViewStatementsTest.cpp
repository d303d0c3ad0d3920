/*
 * Runs the result view statements against a seeded database and compares what they return, cell by
 * cell, with hand-written rows. A column list picks the fields and their order, filter() or
 * drillDown() supplies the named parameters, rowsOf() yields the rows as text, and row() builds
 * the expected side in the same form. Two tests go further and use sums: one compares a view with
 * the movement table itself, the other compares the drill-down with the group row it starts from.
 * The same movements therefore appear in several expectations, so a change to the seeded figures
 * has to be carried through all of them.
 */
#include "statements/ResultViewStatements.h"

#include "ResultViewsFixture.h"
#include "statements/ApuracaoStatements.h"

namespace korva::test {
namespace {

using costing::ApportionmentGroups;
using costing::BranchList;
using costing::CostByCostObject;
using costing::DepartmentalCost;
using costing::MovementDrillDown;
using costing::ProductionLines;
using Rows = std::vector<QStringList>;

// Each column list fixes the order of the cells in the expected rows, so reordering one shifts
// every row() compared through it.
const QStringList BranchColumns{QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"),
                                QStringLiteral("CODIGO_EMPRESA_FILIAL"), QStringLiteral("CODIGO_FILIAL")};
const QStringList CostObjectColumns{
    QStringLiteral("CLASSIFICACAO"),  QStringLiteral("CODIGO_OBJETO_CUSTO"),
    QStringLiteral("DESCRICAO"),      QStringLiteral("CUSTO_DIRETO"),
    QStringLiteral("CUSTO_INDIRETO"), QStringLiteral("DESCRICAO_GRUPO_RATEIO")};
// TRANSFEREIDOS is spelled as the groups statement is asked for it, while the drill-down's
// matching column is TRANSFERIDOS. The two names are not interchangeable.
const QStringList GroupColumns{
    QStringLiteral("ORDEM_CALCULO"),  QStringLiteral("ID_GRUPO_RATEIO"),  QStringLiteral("DESCRICAO"),
    QStringLiteral("CUSTOS_DIRETOS"), QStringLiteral("CUSTOS_INDIRETOS"), QStringLiteral("CUSTOS_RATEADOS"),
    QStringLiteral("TOTAL"),          QStringLiteral("TRANSFEREIDOS")};
const QStringList DepartmentalColumns{
    QStringLiteral("CLASSIFICACAO"),  QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
    QStringLiteral("CUSTOS_DIRETOS"), QStringLiteral("CUSTOS_INDIRETOS"),    QStringLiteral("TOTAL")};
const QStringList LineColumns{
    QStringLiteral("ID_APURACAO_LINHA"),     QStringLiteral("DESCRICAO_LINHA"),
    QStringLiteral("DESCRICAO_OBJ_CUSTO"),   QStringLiteral("DIAS_PRODUCAO_PREVISTO"),
    QStringLiteral("CUSTO_DIRETO_PREVISTO"), QStringLiteral("CUSTO_INDIRETO_PREVISTO"),
    QStringLiteral("DIF_CUSTO_DIRETO"),      QStringLiteral("DIF_CUSTO_INDIRETO")};
// CODIGO_OBJETO_CUSTO is the movement's own cost object and the last two columns name where an
// apportioned amount came from: movement 900008 belongs to 901001 and has 902001 as its origin.
const QStringList MovementColumns{QStringLiteral("ID_APURACAO_MOVIMENTO"),
                                  QStringLiteral("CODIGO_OBJETO_CUSTO"),
                                  QStringLiteral("CONTA"),
                                  QStringLiteral("CUSTOS_DIRETOS"),
                                  QStringLiteral("CUSTOS_INDIRETOS"),
                                  QStringLiteral("CUSTOS_RATEADOS"),
                                  QStringLiteral("TRANSFERIDOS"),
                                  QStringLiteral("CODIGO_OBJ_CUSTO_ORIGEM"),
                                  QStringLiteral("DESC_OBJ_CUSTO_ORIGEM")};

// CODIGO_EMPRESA takes the code found in CODIGO_EMPRESA_FILIAL, not the branch number: the branch
// listed as 2 is passed here as 11.
std::map<QString, double> filter(double branch) {
    return {{QStringLiteral("ID_APURACAO_CUSTO"), ResultViewsFixture::Period},
            {QStringLiteral("CODIGO_EMPRESA"), branch}};
}

// Callers set either the group or the cost object and pass 0 for the other. (1, 901, 0) returns a
// group's movements whatever their cost object, and (1, 0, 901002) returns one cost object's
// movements that lie outside the groups.
std::map<QString, double> drillDown(double branch, double group, double costObject) {
    std::map<QString, double> params = filter(branch);
    params[QStringLiteral("ID_GRUPO_RATEIO")] = group;
    params[QStringLiteral("CODIGO_OBJETO_CUSTO")] = costObject;
    return params;
}

// The cells are decoded as UTF-8 because names such as CHAPECÓ hold accented letters, which a
// Latin-1 reading would split into two characters each.
QStringList row(std::initializer_list<const char*> cells) {
    QStringList r;
    for (const char* cell : cells)
        r << QString::fromUtf8(cell);
    return r;
}

class ResultViewStatementsTest : public ResultViewsFixture {};

// The mask has room for two digits: 2 becomes "( 02)", while 120 does not fit and becomes "(###)".
// The unmasked number stays available in the last column.
TEST_F(ResultViewStatementsTest, TheBranchListPutsTheHeadOfficeFirstAndMasksTheBranchNumber) {
    const std::map<QString, double> ofCompany1{{QStringLiteral("CODIGO_EMPRESA"), 1}};
    EXPECT_EQ(rowsOf(BranchList, ofCompany1, BranchColumns),
              (Rows{row({"<Matriz>", "1.00", "1.00", "1.00"}),
                    row({"( 02) KORVA ALIMENTOS - FILIAL CHAPECÓ", "1.00", "11.00", "2.00"}),
                    row({"( 03) KORVA ALIMENTOS - FILIAL CONCÓRDIA", "1.00", "12.00", "3.00"}),
                    row({"(###) KORVA ALIMENTOS - FILIAL XANXERÊ", "1.00", "13.00", "120.00"})}));
    // An associated company lists the branch row that names it, under its head company.
    EXPECT_EQ(rowsOf(BranchList, {{QStringLiteral("CODIGO_EMPRESA"), 3}}, BranchColumns),
              (Rows{row({"<Matriz>", "3.00", "3.00", "1.00"}),
                    row({"( 05) AGROPECUÁRIA SERRA AZUL S/A", "1.00", "3.00", "5.00"})}));
    // Branches the session may not see are left out.
    exec(QStringLiteral("DELETE FROM KORVA.USUARIO_EMPRESA WHERE USUARIO = 'KORVA' AND CODIGO_EMPRESA = 12"));
    // The parameters are the same as in the first query, so only the deleted row for code 12 can
    // account for the drop from four rows to three. The deletion comes last because the first
    // expectation needs that row.
    EXPECT_EQ(rowsOf(BranchList, ofCompany1, BranchColumns).size(), 3u);
}

// A cost object gets one row for each group its movements fall in, plus one with "-" for those
// outside the groups: CELULA A1 has 1000.00 direct outside and 300.00 in GRUPO UM. Ancestors are
// listed to complete the tree, but amounts are not rolled up into them, so "9" stays at 0.00.
TEST_F(ResultViewStatementsTest, CostByCostObjectCountsEveryMovementOnceByItsOwnCostObject) {
    struct Case {
        double branch;
        Rows rows;
    };
    // Branch 12 expects no rows at all: without movements not even the ancestors are listed.
    const Case cases[] = {
        {1,
         {row({"9", "9.00", "CUSTEIO TESTE", "0.00", "0.00", "-"}),
          row({"9.01", "901.00", "    SETOR A", "0.00", "150.00", "-"}),
          row({"9.01", "901.00", "    SETOR A", "25.00", "0.00", "GRUPO UM"}),
          row({"9.01.001", "901001.00", "        CELULA A1", "1000.00", "200.00", "-"}),
          row({"9.01.001", "901001.00", "        CELULA A1", "0.00", "50.00", "GRUPO DOIS"}),
          row({"9.01.001", "901001.00", "        CELULA A1", "300.00", "0.00", "GRUPO UM"}),
          row({"9.01.002", "901002.00", "        CELULA A2", "400.00", "0.00", "-"})}},
        {11,
         {row({"9", "9.00", "CUSTEIO TESTE", "0.00", "0.00", "-"}),
          row({"9.02", "902.00", "    SETOR B", "0.00", "0.00", "-"}),
          row({"9.02.001", "902001.00", "        CELULA B1", "700.00", "0.00", "-"})}},
        {13,
         {row({"9", "9.00", "CUSTEIO TESTE", "0.00", "0.00", "-"}),
          row({"9.02", "902.00", "    SETOR B", "0.00", "0.00", "-"}),
          row({"9.02.001", "902001.00", "        CELULA B1", "0.00", "60.00", "-"})}},
        {12, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsOf(CostByCostObject, filter(c.branch), CostObjectColumns), c.rows)
            << "branch " << c.branch;
}

//! The cost-object view's sums equal a plain sum over the period's direct and indirect movements,
//! on the hand-made period and on a period the stand-in calculated.
TEST_F(ResultViewStatementsTest, CostByCostObjectAddsUpToThePlainSumOfTheMovements) {
    {
        db::Query run;
        run.setStatement(costing::CalculateBlock);
        run.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(3);
        run.execSQL();
    }
    for (const double period : {double(Period), 3.0}) {
        for (const double branch : {1.0, 11.0, 12.0, 13.0}) {
            // The view is opened once and summed for both origins, so sumOf() has to start from
            // the first row on each call.
            db::Query view;
            view.setStatement(CostByCostObject);
            view.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(period);
            view.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(branch);
            view.open();
            for (const char* origin : {"D", "I"}) {
                // SUM over no rows is NULL. COALESCE turns it into 0, which is what an empty view,
                // such as branch 12 of the hand-made period, adds up to.
                const double plain =
                    scalar(QStringLiteral(
                               "SELECT COALESCE(SUM(VALOR), 0) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE "
                               "ID_APURACAO_CUSTO = ? AND CODIGO_EMPRESA = ? AND ORIGEM = ?"),
                           {period, branch, QString::fromLatin1(origin)})
                        .toDouble();
                const QString column =
                    QString::fromLatin1(*origin == 'D' ? "CUSTO_DIRETO" : "CUSTO_INDIRETO");
                // Half a cent of tolerance absorbs floating-point rounding in the sums yet still
                // catches a difference of one cent.
                EXPECT_NEAR(sumOf(view, column), plain, 0.005) << period << " " << branch << " " << origin;
            }
        }
    }
    // Had the calculation written nothing, both sides above would be 0 for period 3 and would
    // agree. This makes sure there was something to compare.
    EXPECT_GT(scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = 3"))
                  .toInt(),
              0);
}

// TOTAL adds the direct, indirect and apportioned costs and leaves the transfers beside it: 325 +
// 0 + 120 = 445 for GRUPO UM, with -120 apart. GRUPO TRANSF has only a transfer, so its total is
// 0.00 although the row is still listed.
TEST_F(ResultViewStatementsTest, ApportionmentGroupsInCalculationOrderWithTransfersOutsideTheTotal) {
    EXPECT_EQ(rowsOf(ApportionmentGroups, filter(1), GroupColumns),
              (Rows{row({"1.00", "901.00", "GRUPO UM", "325.00", "0.00", "120.00", "445.00", "-120.00"}),
                    row({"2.00", "902.00", "GRUPO DOIS", "0.00", "50.00", "0.00", "50.00", "0.00"}),
                    row({"3.00", "903.00", "GRUPO TRANSF", "0.00", "0.00", "0.00", "0.00", "-80.00"})}));
    EXPECT_TRUE(rowsOf(ApportionmentGroups, filter(11), GroupColumns).empty());
}

// Amounts that belong to a group are left out here: CELULA A1 shows 1000.00 direct, without the
// 300.00 of GRUPO UM. Apportioned and transferred amounts outside the groups count as indirect, so
// the 60.00 of CELULA A2 is 90 received less 30 passed on. A dash marks an ancestor with no
// movements of its own, as opposed to a 0.00 amount.
TEST_F(ResultViewStatementsTest, DepartmentalCostListsEachCostObjectOnceWithEmptyAncestors) {
    EXPECT_EQ(rowsOf(DepartmentalCost, filter(1), DepartmentalColumns),
              (Rows{row({"9", "9.00", "CUSTEIO TESTE", "-", "-", "-"}),
                    row({"9.01", "901.00", "    SETOR A", "0.00", "150.00", "150.00"}),
                    row({"9.01.001", "901001.00", "        CELULA A1", "1000.00", "200.00", "1200.00"}),
                    row({"9.01.002", "901002.00", "        CELULA A2", "400.00", "60.00", "460.00"})}));
    EXPECT_EQ(rowsOf(DepartmentalCost, filter(11), DepartmentalColumns),
              (Rows{row({"9", "9.00", "CUSTEIO TESTE", "-", "-", "-"}),
                    row({"9.02", "902.00", "    SETOR B", "-", "-", "-"}),
                    row({"9.02.001", "902001.00", "        CELULA B1", "700.00", "0.00", "700.00"})}));
    EXPECT_TRUE(rowsOf(DepartmentalCost, filter(12), DepartmentalColumns).empty());
}

// The differences are actual less planned, so a negative one means less was spent than planned:
// -20.00 against a plan of 300.00 stands for 280.00 actual.
TEST_F(ResultViewStatementsTest, ProductionLinesPlanFromTheCostBaseOrTheLinesRow) {
    // Sorting compares the cells as text, starting with the line id. That gives a stable order
    // here because the ids have the same number of digits.
    Rows lines = rowsOf(ProductionLines, filter(1), LineColumns);
    std::sort(lines.begin(), lines.end()); // the server orders the lines as it likes
    EXPECT_EQ(lines, (Rows{row({"9001.00", "LINHA ABATE", "CELULA A1", "14.00", "500.00", "300.00",
                                "1234067.89", "-20.00"}),
                           row({"9002.00", "LINHA EMBUTIDOS", "CELULA A2", "20.00", "1000.00", "200.00",
                                "-100.00", "50.00"})}));
    // Without a qualifying cost base the plan is 0 and the differences are the actual values.
    EXPECT_EQ(rowsOf(ProductionLines, filter(11), LineColumns),
              (Rows{row({"9003.00", "LINHA FILIAL", "CELULA B1", "0.00", "0.00", "0.00", "70.00", "7.00"})}));
}

// The listed movements explain the row of GRUPO UM: 300 + 25 = 325 direct, 120 apportioned and
// -120 transferred. The last one belongs to cost object 902001, the origin of the 120, and is
// included because the drill-down goes by group.
TEST_F(ResultViewStatementsTest, DrillingIntoAGroupGivesItsMovementsSummingToTheGroupsRow) {
    EXPECT_EQ(rowsOf(MovementDrillDown, drillDown(1, 901, 0), MovementColumns),
              (Rows{row({"900003.00", "901001.00", "3101", "300.00", "0.00", "0.00", "0.00", "-", "-"}),
                    row({"900007.00", "901.00", "3101", "25.00", "0.00", "0.00", "0.00", "-", "-"}),
                    row({"900008.00", "901001.00", "3201", "0.00", "0.00", "120.00", "0.00", "902001.00",
                         "CELULA B1"}),
                    row({"900009.00", "902001.00", "3201", "0.00", "0.00", "0.00", "-120.00", "-", "-"})}));
    // Every group's movements add up to its row of the apportionment view.
    db::Query groups;
    groups.setStatement(ApportionmentGroups);
    groups.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(Period);
    groups.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(1);
    groups.open();
    // Counting the groups keeps the test from passing on an empty view, where the loop body would
    // never run.
    int checked = 0;
    for (groups.first(); !groups.eof(); groups.next(), ++checked) {
        db::Query movements;
        movements.setStatement(MovementDrillDown);
        for (const auto& [name, value] :
             drillDown(1, groups.fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asDouble(), 0))
            movements.paramByName(name).setNumber(value);
        movements.open();
        // The first pair is written with its type so that the list's element type can be deduced;
        // the others convert to it. Only the transfer pair has two different names.
        for (const auto& [drilled, grouped] : {std::pair{"CUSTOS_DIRETOS", "CUSTOS_DIRETOS"},
                                               {"CUSTOS_INDIRETOS", "CUSTOS_INDIRETOS"},
                                               {"CUSTOS_RATEADOS", "CUSTOS_RATEADOS"},
                                               {"TRANSFERIDOS", "TRANSFEREIDOS"}})
            EXPECT_NEAR(sumOf(movements, QString::fromLatin1(drilled)),
                        groups.fieldByName(QString::fromLatin1(grouped)).asDouble(), 0.005)
                << groups.fieldByName(QStringLiteral("DESCRICAO")).asString().toStdString() << " " << drilled;
    }
    EXPECT_EQ(checked, 3);
}

// These three movements make up the CELULA A2 row of the departmental view: 400 direct, and 90 -
// 30 = 60 indirect.
TEST_F(ResultViewStatementsTest, DrillingIntoACostObjectGivesItsMovementsOutsideTheGroups) {
    const Rows rows = rowsOf(MovementDrillDown, drillDown(1, 0, 901002), MovementColumns);
    EXPECT_EQ(rows,
              (Rows{row({"900005.00", "901002.00", "3101", "400.00", "0.00", "0.00", "0.00", "-", "-"}),
                    row({"900013.00", "901002.00", "3201", "0.00", "0.00", "90.00", "0.00", "901001.00",
                         "CELULA A1"}),
                    row({"900014.00", "901002.00", "3201", "0.00", "0.00", "0.00", "-30.00", "-", "-"})}));
    // An ancestor without movements of its own, and a cost object of another branch.
    EXPECT_TRUE(rowsOf(MovementDrillDown, drillDown(1, 0, 9), MovementColumns).empty());
    EXPECT_TRUE(rowsOf(MovementDrillDown, drillDown(11, 0, 901002), MovementColumns).empty());
}

} // namespace
} // namespace korva::test
