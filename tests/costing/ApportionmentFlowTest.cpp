/*
 * Checks the flow of apportioned cost between groups and cost objects, from the stored data up to
 * the page that draws, saves and prints it. The first fixture calculates the demo periods; its
 * tests load models from them and compare these with the view's query, the configured targets and
 * the layout's geometry. The second fixture adds the real editor, which is shown modally, so its
 * tests hand their steps to a timer callback that runs while the window is up. The tests of layout
 * edge cases and of label shortening build their input by hand and need no calculated period.
 */
#include "CostingFixture.h"
#include "costing/ApportionmentFlowExport.h"
#include "costing/ApportionmentFlowLabels.h"
#include "costing/ApportionmentFlowLayout.h"
#include "costing/ApportionmentFlowModel.h"
#include "costing/ApportionmentFlowPage.h"
#include "costing/ApportionmentFlowPainter.h"
#include "costing/ApportionmentFlowView.h"
#include "costing/ApuracaoResultViews.h"
#include "costing/BranchSelection.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "costing/U_ApuracaoCusteioDetalheRateio.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataSetTableModel.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/grid/TableView.h"
#include "platform/ui/Application.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/QtTranslations.h"
#include "statements/ApuracaoStatements.h"
#include "statements/ResultViewStatements.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QToolTip>
#include <map>
#include <set>

namespace korva::test {
namespace {

using costing::ApportionmentFlowLayout;
using costing::ApportionmentFlowModel;
using costing::FlowBand;
using costing::FlowNode;

// Tolerance for comparing money: sums of doubles may differ in their last digits, but a difference
// of a whole cent (0.01) still fails.
constexpr double Cent = 0.005;

//! The demo data with periods 3 and 4 of company 1 calculated by the stand-in.
class ApportionmentFlowTest : public CostingFixture {
protected:
    void SetUp() override {
        CostingFixture::SetUp();
        setCompany(1);
        // A period without movements gives an empty flow, so both periods that the tests load are
        // calculated here first. Each turn has a query of its own, so no statement or parameter
        // carries over from the period before.
        for (const double period : {3.0, 4.0}) {
            db::Query run;
            run.setStatement(costing::CalculateBlock);
            run.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(period);
            run.execSQL();
        }
    }

    //! The apportionment view's rows, by group: its figures as the grid shows them.
    struct GroupRow {
        // Position of the row in the view, counted from 0. The map sorts by group number, so the
        // view's order would be lost without it.
        int order = 0;
        double received = 0;
        // Carries the view's sign: a group that passes on 150 has -150 here. The tests negate it
        // wherever it meets the model's outOf(), which counts the same cost as positive.
        double transferred = 0;
        double total = 0;
    };
    static std::map<double, GroupRow> viewRows(double period, double branch) {
        db::Query view;
        view.setStatement(costing::ApportionmentGroups);
        view.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(period);
        view.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(branch);
        view.open();
        std::map<double, GroupRow> rows;
        int order = 0;
        // The counter moves on once per row. Rows for the groups 7, 2 and 5 get the orders 0, 1
        // and 2, although the map later walks them as 2, 5 and 7. Should a group number come
        // twice, its later row replaces the earlier one.
        for (view.first(); !view.eof(); view.next())
            rows[view.fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asDouble()] = {
                order++, view.fieldByName(QStringLiteral("CUSTOS_RATEADOS")).asDouble(),
                view.fieldByName(QStringLiteral("TRANSFEREIDOS")).asDouble(),
                view.fieldByName(QStringLiteral("TOTAL")).asDouble()};
        return rows;
    }
    // Names a node by kind and number, such as "G12" or "O77"; the letter keeps a group and a cost
    // object of the same number apart. Format 'f' without decimals never writes an exponent, so
    // the text matches the whole numbers that the band test reads from the tables.
    static QString key(const FlowNode& node) {
        return (node.kind == FlowNode::Kind::Group ? QStringLiteral("G") : QStringLiteral("O")) +
               QString::number(node.id, 'f', 0);
    }
};

struct PeriodBranch {
    double period;
    double branch;
};
// Branch 0 stands for all branches together, as the movement query further down treats it. Each
// pair added here must have groups in the view and a flow in the model, or the first test stops at
// its assertions.
const PeriodBranch Cases[] = {{3, 1}, {3, 11}, {3, 13}, {4, 1}, {4, 12}, {4, 0}};

//! What leaves each group is the view's "Transferido", what enters each group its "Rateios", and
//! the groups come in the view's order with the view's totals.
TEST_F(ApportionmentFlowTest, TheFlowConservesCostAndAgreesWithTheApportionmentView) {
    for (const PeriodBranch& c : Cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " branch " << c.branch);
        const ApportionmentFlowModel model = ApportionmentFlowModel::load(c.period, c.branch);
        const std::map<double, GroupRow> rows = viewRows(c.period, c.branch);
        ASSERT_FALSE(rows.empty());
        ASSERT_FALSE(model.isEmpty());
        int groups = 0;
        // The two sums come from different sources: leaving adds up the model's groups,
        // viewTransferred the view's rows. Comparing them at the end covers the flow as a whole,
        // after the checks of the single groups.
        double leaving = 0;
        double viewTransferred = 0;
        for (const auto& [id, row] : rows)
            viewTransferred += row.transferred;
        for (int i = 0; i < static_cast<int>(model.nodes().size()); ++i) {
            const FlowNode& node = model.nodes()[static_cast<std::size_t>(i)];
            // A node's order and its index are the same number. The click test relies on this when
            // it passes a cost object's order to clickNode() as the node index.
            EXPECT_EQ(node.order, i);
            // Cost objects have no row in the view's map, so they are checked within the model
            // alone: the bands that end at one must add up to the amount it says it received.
            if (node.kind != FlowNode::Kind::Group) {
                EXPECT_NEAR(model.into(i), node.received, Cent);
                EXPECT_EQ(model.outOf(i), 0) << "a cost object passes nothing on";
                continue;
            }
            // The counter equals i only as long as no cost object has come before. With the order
            // group, group, cost object, group, the last one would be met at i = 3 while groups is
            // still 2.
            EXPECT_EQ(groups, i) << "groups come before the cost objects";
            ++groups;
            // Has to stop the test, because at() below throws for a group that the view does not
            // list.
            ASSERT_TRUE(rows.contains(node.id)) << node.id;
            const GroupRow& row = rows.at(node.id);
            EXPECT_EQ(row.order, i) << "calculation order";
            EXPECT_NEAR(model.outOf(i), -row.transferred, Cent) << key(node).toStdString();
            EXPECT_NEAR(model.into(i), row.received, Cent) << key(node).toStdString();
            EXPECT_NEAR(node.total, row.total, Cent);
            leaving += model.outOf(i);
        }
        // Catches the opposite case to the lookup above: a group that the view lists but the model
        // left out.
        EXPECT_EQ(groups, static_cast<int>(rows.size()));
        // Each band is added once, whatever its source and target, so this sum does not depend on
        // how outOf() assigns bands to nodes. It must still come to the same total as the groups'
        // outflows.
        double arriving = 0;
        for (const FlowBand& band : model.bands()) {
            // A band is drawn as wide as its amount times the scale, so an amount of zero or less
            // would leave nothing to draw.
            EXPECT_GT(band.amount, 0);
            arriving += band.amount;
        }
        EXPECT_NEAR(leaving, -viewTransferred, Cent);
        EXPECT_NEAR(arriving, -viewTransferred, Cent);
    }
}

//! Every band follows the configured apportionment: a group sends only to its targets, to the
//! group of a target that is a member of one, else to the cost object itself; and what a cost
//! object outside the groups receives is the plain sum of its received movements.
TEST_F(ApportionmentFlowTest, BandsFollowTheConfiguredTargetsAndCostObjectsReceiveTheirMovements) {
    // Holds the allowed pairs as text, such as "G3>G5" or "G3>O77", in the same form in which
    // key() writes the nodes of a band.
    std::set<QString> configured;
    // The left join keeps targets that belong to no group: their second column is null, and the
    // cost object itself is then the receiver. If object 77 is a member of group 5, a target 77 of
    // group 3 becomes "G3>G5", otherwise "G3>O77".
    QSqlQuery targets = exec(QStringLiteral(
        "SELECT D.ID_GRUPO_RATEIO, MB.ID_GRUPO_RATEIO, D.CODIGO_OBJETO_CUSTO FROM "
        "KORVA_CST.GRUPO_RATEIO_DESTINO D "
        "LEFT JOIN KORVA_CST.GRUPO_RATEIO_MEMBRO MB ON MB.CODIGO_OBJETO_CUSTO = D.CODIGO_OBJETO_CUSTO"));
    while (targets.next()) {
        const QString receiver = targets.value(1).isNull()
                                     ? QStringLiteral("O") + QString::number(targets.value(2).toLongLong())
                                     : QStringLiteral("G") + QString::number(targets.value(1).toLongLong());
        configured.insert(QStringLiteral("G%1>%2").arg(targets.value(0).toLongLong()).arg(receiver));
    }
    // With no configured targets, a flow without bands would still pass the loop below, as there
    // would be nothing to look up.
    ASSERT_FALSE(configured.empty());
    for (const PeriodBranch& c : Cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " branch " << c.branch);
        const ApportionmentFlowModel model = ApportionmentFlowModel::load(c.period, c.branch);
        for (const FlowBand& band : model.bands()) {
            const QString pair = key(model.nodes()[static_cast<std::size_t>(band.source)]) +
                                 QStringLiteral(">") +
                                 key(model.nodes()[static_cast<std::size_t>(band.target)]);
            EXPECT_TRUE(configured.contains(pair)) << pair.toStdString();
        }
        for (const FlowNode& node : model.nodes()) {
            if (node.kind != FlowNode::Kind::CostObject)
                continue;
            // Taken straight from the movements and not from the bands: positive amounts of origin
            // 'R' that carry no group number. The branch is bound twice; the first copy switches
            // the condition off when it is 0, the second is the branch to match.
            const double plain =
                scalar(QStringLiteral(
                           "SELECT SUM(VALOR) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = ? "
                           "AND CODIGO_OBJETO_CUSTO = ? AND ORIGEM = 'R' AND VALOR > 0 "
                           "AND ID_GRUPO_RATEIO IS NULL AND (? = 0 OR CODIGO_EMPRESA = ?)"),
                       {c.period, node.id, c.branch, c.branch})
                    .toDouble();
            EXPECT_NEAR(node.received, plain, Cent) << node.id;
            EXPECT_TRUE(node.caption.startsWith(QLatin1String("        ")))
                << "indented as the departmental view";
        }
    }
}

// Loading must return a model without nodes, not throw, for a saved period without movements, for
// a branch number without groups and for an unknown period number. The new period's dates come
// from modifiers applied from left to right: after a period ending on 30 April, one day on gives 1
// May as the start; one month on and one day back then give 31 May as the end.
TEST_F(ApportionmentFlowTest, APeriodWithoutRunOrABranchWithoutGroupsGivesAnEmptyFlow) {
    // May of head office 1: saved after April, never calculated. Its branches have a flow in the
    // calculated April, and none in May.
    exec(QStringLiteral("INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, "
                        "DATA_INICIAL, DATA_FINAL) SELECT 950, CODIGO_EMPRESA, DATE(DATA_FINAL, '+1 day'), "
                        "DATE(DATA_FINAL, '+1 day', '+1 month', '-1 day') FROM KORVA_CST.APURACAO_CUSTO "
                        "WHERE ID_APURACAO_CUSTO = 4"));
    // Makes sure that the inserted period really has no movements, so that the empty flows below
    // are due to the run it never had.
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO "
                                    "WHERE ID_APURACAO_CUSTO = 950"))
                  .toInt(),
              0);
    for (const double branch : {1.0, 0.0}) {
        SCOPED_TRACE(testing::Message() << "branch " << branch);
        // Rules out the branch as the cause: the same branch has a flow in period 4, so only the
        // period can make the next load empty.
        ASSERT_FALSE(ApportionmentFlowModel::load(4, branch).isEmpty());
        const ApportionmentFlowModel uncalculated = ApportionmentFlowModel::load(950, branch);
        EXPECT_TRUE(uncalculated.isEmpty());
        EXPECT_TRUE(uncalculated.nodes().empty());
    }
    EXPECT_TRUE(ApportionmentFlowModel::load(3, 99).nodes().empty());
    EXPECT_TRUE(ApportionmentFlowModel::load(999, 1).nodes().empty());
}

//! On several areas: bands as wide as their amounts on one scale, meeting their nodes' edges;
//! nodes in calculation order from left to right and top to bottom, none overlapping another.
TEST_F(ApportionmentFlowTest, TheLayoutIsProportionalOrderedAndFreeOfOverlaps) {
    const ApportionmentFlowModel model = ApportionmentFlowModel::load(3, 1);
    ASSERT_FALSE(model.isEmpty());
    for (const QSizeF area : {QSizeF(1400, 800), QSizeF(900, 500), QSizeF(700, 260)}) {
        SCOPED_TRACE(testing::Message() << area.width() << "x" << area.height());
        const ApportionmentFlowLayout layout(model, area);
        // With a scale of 0 the bands would all have to be 0 wide, and the width comparison below
        // would hold without saying anything.
        ASSERT_GT(layout.scale(), 0);
        const std::vector<FlowNode>& nodes = model.nodes();
        for (int b = 0; b < static_cast<int>(model.bands().size()); ++b) {
            const FlowBand& band = model.bands()[static_cast<std::size_t>(b)];
            EXPECT_NEAR(layout.bandWidth(b), band.amount * layout.scale(), 1e-9);
            // True of this flow, whose bands all lead to later columns, but no rule of the layout:
            // the next test has a band that leads back to an earlier group.
            EXPECT_LT(layout.column(band.source), layout.column(band.target)) << "bands run forward";
            const QRectF source = layout.nodeRect(band.source);
            const QRectF target = layout.nodeRect(band.target);
            EXPECT_DOUBLE_EQ(layout.bandStart(b).x(), source.right());
            EXPECT_DOUBLE_EQ(layout.bandEnd(b).x(), target.left());
            // The y of bandStart() and bandEnd() is the band's upper edge, and its width reaches
            // down from there. A band that starts at 40 and is 100 wide needs a node whose bottom
            // lies at 140 or below. The 1e-6 absorbs rounding in these sums.
            EXPECT_GE(layout.bandStart(b).y(), source.top() - 1e-6);
            EXPECT_LE(layout.bandStart(b).y() + layout.bandWidth(b), source.bottom() + 1e-6);
            EXPECT_GE(layout.bandEnd(b).y(), target.top() - 1e-6);
            EXPECT_LE(layout.bandEnd(b).y() + layout.bandWidth(b), target.bottom() + 1e-6);
        }
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
            const QRectF rect = layout.nodeRect(i);
            EXPECT_TRUE(QRectF(QPointF(0, 0), area).contains(rect)) << i;
            // Nodes use the same scale as the bands, with a minimum height of 2. At a scale of
            // 0.0004 a weight of 1000 would come out 0.4 high and is raised to 2.
            EXPECT_NEAR(rect.height(), std::max(model.weight(i) * layout.scale(), 2.0), 1e-6);
            // Compares each pair once, the earlier node with the later one. The columns may
            // therefore stay equal or grow, but never step back. Labels are compared only within a
            // column, where they stand above one another.
            for (int j = i + 1; j < static_cast<int>(nodes.size()); ++j) {
                EXPECT_LE(layout.column(i), layout.column(j)) << "calculation order, left to right";
                EXPECT_FALSE(rect.intersects(layout.nodeRect(j))) << i << " and " << j;
                if (layout.column(i) == layout.column(j)) {
                    EXPECT_LT(rect.top(), layout.nodeRect(j).top()) << "calculation order, top to bottom";
                    EXPECT_FALSE(layout.labelRect(i).intersects(layout.labelRect(j))) << i << " and " << j;
                }
            }
            // Ties the drawing to the lookup by position: a node must be found at its own centre.
            // As no two rectangles overlap, no other node has a claim to that point.
            EXPECT_EQ(layout.nodeAt(rect.center()), i);
        }
    }
}

//! A small amount beside a large one still gets a visible node and label slot, the scale is set
//! by the fullest column, and a band back to an earlier group is still drawn from right to left
//! edge.
TEST_F(ApportionmentFlowTest, TheLayoutHandlesTinyAmountsAndBandsToEarlierGroups) {
    ApportionmentFlowModel model;
    for (int id = 1; id <= 3; ++id) {
        FlowNode group;
        group.id = id;
        group.caption = QStringLiteral("GRUPO %1").arg(id);
        // The area below is 400 high, so group 1 allows a scale of at most 400 / 1000000 = 0.0004.
        // An amount of 0.01 would then be 0.000004 high, which only a minimum height makes
        // visible.
        group.total = id == 1 ? 1000000 : 0.01;
        model.addGroup(group);
    }
    // These two only name a band's target by kind and number; the groups themselves were added
    // above. The node count of 4 further down shows that addBand() finds them again instead of
    // adding them a second time.
    FlowNode second;
    second.kind = FlowNode::Kind::Group;
    second.id = 2;
    FlowNode first = second;
    first.id = 1;
    FlowNode costObject;
    costObject.kind = FlowNode::Kind::CostObject;
    costObject.id = 77;
    costObject.caption = QStringLiteral("OBJETO");
    // Bands are numbered in the order they are added, here 0 to 2. The two that leave group 1 add
    // up to its total: 0.01 + 999999.99 = 1000000. Cost object 77 is not in the model yet, and its
    // band adds it as the fourth node.
    model.addBand(1, second, 0.01);
    model.addBand(1, costObject, 999999.99);
    model.addBand(3, first, 0.01);
    // The source of a band must be a group that was added before; 9 is none. The refused call must
    // leave no node behind, which the count on the next line confirms.
    EXPECT_THROW(model.addBand(9, costObject, 1), std::invalid_argument);
    ASSERT_EQ(model.nodes().size(), 4u);
    EXPECT_EQ(model.nodes()[3].kind, FlowNode::Kind::CostObject);
    EXPECT_NEAR(model.nodes()[3].received, 999999.99, Cent);

    const QSizeF area(800, 400);
    const ApportionmentFlowLayout layout(model, area);
    // Group 1 takes column 0, and its band moves group 2 to column 1. Group 3 receives nothing, so
    // the bands alone would not move it, but it may not stand left of group 2 and gets column 1
    // too. The cost object follows in column 2.
    EXPECT_EQ(layout.columnCount(), 3);
    EXPECT_EQ(layout.column(0), 0);
    EXPECT_EQ(layout.column(1), 1);
    EXPECT_EQ(layout.column(2), 1) << "never left of the group before it";
    EXPECT_EQ(layout.column(3), 2);
    EXPECT_GE(layout.nodeRect(1).height(), 2.0);
    EXPECT_LE(layout.nodeRect(0).bottom(), area.height());
    // Index of the third band added, the one from group 3 in column 1 to group 1 in column 0.
    const int back = 2;
    EXPECT_DOUBLE_EQ(layout.bandStart(back).x(), layout.nodeRect(2).right());
    EXPECT_DOUBLE_EQ(layout.bandEnd(back).x(), layout.nodeRect(0).left());
}

//! The page on the real editor: a click on a group or cost object opens the drill-down of its
//! button for that node, and the tool tip of a band gives its amount.
class ApportionmentFlowPageTest : public ApportionmentFlowTest {
protected:
    void SetUp() override {
        ApportionmentFlowTest::SetUp();
        collectErrors();
    }
    // Needs the editor to be there, so the tests call it from the steps they pass to
    // whileFlowShown(). A missing page throws, because GoogleTest's fatal assertions can only
    // leave functions that return void.
    costing::ApportionmentFlowPage& page() {
        costing::ApportionmentFlowPage* const flow = editor().ResultViews->tabFluxoRateio;
        if (!flow)
            throw std::logic_error("the editor has no flow page");
        return *flow;
    }

    //! Opens the editor on a period, shows the flow sub-page, and runs the steps while it is up.
    void whileFlowShown(int id, const std::function<void()>& steps) {
        openList();
        ASSERT_TRUE(m_list->MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), id));
        bool ran = false;
        // Has to be queued before the double click below, which does not return until the modal
        // editor has closed. The timer with 0 ms fires as soon as the editor's event loop runs,
        // and ran records that it did.
        QTimer::singleShot(0, m_list.get(), [&] {
            ran = true;
            TF_ApuracaoCusteioDetalhe& window = editor();
            QApplication::setActiveWindow(&window);
            window.PageControlPrincipal->setCurrentWidget(window.tabFechamento);
            window.PageControlFechamento->setCurrentWidget(&page());
            // Works off the pending show and resize events, so that the page has its final size
            // before the steps take coordinates from its layout.
            QApplication::processEvents();
            steps();
            // Lets the double click return. A fatal assertion within the steps leaves only their
            // own lambda, so the window is hidden after a failed check as well and the test does
            // not hang.
            window.hide();
        });
        emit m_list->cxGridPrincipalDBBandedTableView1->gridDoubleClicked();
        EXPECT_TRUE(ran) << "the editor was not shown modally";
    }

    //! Clicks a node of the flow; once the drill-down is up, inspects it and closes it.
    void clickNode(int node, const std::function<void(TF_ApuracaoCusteioDetalheRateio&)>& inspect) {
        costing::ApportionmentFlowView& view = *page().FluxoRateio;
        // Taken from the layout on display, in the view's own coordinates, which mouseClick()
        // expects. Rounding to whole pixels still hits the node, as nodes are at least 2 high.
        const QPoint centre = view.currentLayout().nodeRect(node).center().toPoint();
        SCOPED_TRACE(testing::Message() << "node " << node);
        // The click is passed as a function and not made beforehand, so that the helper decides
        // when it happens and can be ready for the window that it opens.
        whileDrillDownOpen([&] { QTest::mouseClick(&view, Qt::LeftButton, {}, centre); }, inspect);
    }

    // Returns the footer as the user reads it. It is a formatted text, so the test compares it
    // with the painter's text for the same amount and not with a number.
    static QString footer(grid::TableView* view, const char* field) {
        return view->footerText(view->columnOfField(QString::fromLatin1(field)));
    }
};

TEST_F(ApportionmentFlowPageTest, AClickOnANodeOpensItsDrillDown) {
    whileFlowShown(3, [&] {
        costing::ApportionmentFlowView& view = *page().FluxoRateio;
        const ApportionmentFlowModel& model = view.model();
        ASSERT_FALSE(model.isEmpty());
        const std::map<double, GroupRow> rows = viewRows(3, 1);
        // The first group, and the first cost object outside the groups.
        const FlowNode& group = model.nodes().front();
        // Groups come before cost objects, so the front node is a group and has index 0, the one
        // clicked next.
        ASSERT_EQ(group.kind, FlowNode::Kind::Group);
        clickNode(0, [&](TF_ApuracaoCusteioDetalheRateio& window) {
            EXPECT_EQ(window.windowTitle(),
                      QStringLiteral("Detalhes da Apuração - Grupo Rateio: ") + group.caption);
            EXPECT_EQ(window.parent(), &editor());
            // Turned to the sign that the view and the drill-down use: an outflow of 150 is shown
            // there as -150.
            const double transferred = -model.outOf(0);
            EXPECT_NEAR(transferred, rows.at(group.id).transferred, Cent);
            EXPECT_EQ(footer(window.cxGridApuracaoMovimentoDBTV, "TRANSFERIDOS"),
                      costing::ApportionmentFlowPainter::amount(transferred))
                << "the group's own movements";
        });
        const auto costObject =
            std::find_if(model.nodes().begin(), model.nodes().end(),
                         [](const FlowNode& n) { return n.kind == FlowNode::Kind::CostObject; });
        ASSERT_NE(costObject, model.nodes().end());
        clickNode(costObject->order, [&](TF_ApuracaoCusteioDetalheRateio& window) {
            EXPECT_EQ(window.windowTitle(),
                      QStringLiteral("Detalhes da Apuração - Objeto de Custo: ") + costObject->caption);
            EXPECT_GT(window.cxGridApuracaoMovimentoDBTV->dataModel()->rowCount(), 0);
            EXPECT_EQ(window.Q_ApuracaoMovimento->paramByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))
                          .value()
                          .toDouble(),
                      costObject->id);
        });
        // The drill-downs have the editor as their parent, so one that was merely hidden after its
        // click would still be found among the editor's children.
        EXPECT_TRUE(editor().findChildren<TF_ApuracaoCusteioDetalheRateio*>().isEmpty()) << "released";

        // Hovering over a band tells its amount.
        const ApportionmentFlowLayout& layout = view.currentLayout();
        // A point in the middle of a band's width, clear of every node and label.
        QPoint inside;
        // Stays at -1 until a usable point is found. Both loops stop as soon as it is set, so
        // inside then still holds the point that was hit.
        int band = -1;
        for (int b = 0; b < static_cast<int>(model.bands().size()) && band < 0; ++b) {
            // Tries points along the middle part of the band, away from the nodes at its ends.
            // Halving the value keeps to the first half of the outline, used here as the upper
            // edge: 0.3 gives the point at 0.15 of the path, and half the band's width below it
            // lies the band's middle.
            for (double along = 0.3; along < 0.75 && band < 0; along += 0.05) {
                const QPointF top = layout.bandPath(b).pointAtPercent(along / 2);
                inside = (top + QPointF(0, layout.bandWidth(b) / 2)).toPoint();
                // Where bands cross, the lookup may name another band than b. Its answer is the
                // one kept, so that the amount expected below belongs to the band found at that
                // point.
                if (layout.nodeAt(inside) < 0 && layout.bandAt(inside) >= 0)
                    band = layout.bandAt(inside);
            }
        }
        ASSERT_GE(band, 0) << "no band clear of the labels";
        // Sent directly, so the test need not wait for the hover delay. The event carries the same
        // point twice, in the view's coordinates and in those of the screen.
        QHelpEvent help(QEvent::ToolTip, inside, view.mapToGlobal(inside));
        QApplication::sendEvent(&view, &help);
        EXPECT_TRUE(QToolTip::text().contains(
            costing::ApportionmentFlowPainter::amount(model.bands()[static_cast<std::size_t>(band)].amount)))
            << QToolTip::text().toStdString();
        // Qt keeps one tool tip for the whole application, so it is put away before the editor
        // closes.
        QToolTip::hideText();
    });
    // Asked only after the editor has closed, so that errors reported while closing count too.
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

//! Choosing another branch reloads the picture with that branch's flow; a failed reload empties it.
TEST_F(ApportionmentFlowPageTest, ThePictureFollowsTheClosingPagesBranch) {
    whileFlowShown(3, [&] {
        const std::size_t atHeadOffice = page().FluxoRateio->model().bands().size();
        EXPECT_GT(atHeadOffice, 0u);
        costing::ApuracaoResultViews& views = *editor().ResultViews;
        // The handler below is called directly and gets no combo box, so the current row of
        // Q_Filial is what carries the choice. It has to be moved to branch 13 first.
        ASSERT_TRUE(views.branches().Q_Filial->locate(QStringLiteral("CODIGO_EMPRESA_FILIAL"), 13));
        views.cmbFilialFechamentoCloseUp(nullptr);
        const ApportionmentFlowModel expected = ApportionmentFlowModel::load(3, 13);
        const ApportionmentFlowModel& shown = page().FluxoRateio->model();
        // Must hold before the loop, which uses one index for both lists. Bands are compared by
        // position, so the two loads also have to deliver them in the same order.
        ASSERT_EQ(shown.bands().size(), expected.bands().size());
        for (std::size_t b = 0; b < shown.bands().size(); ++b)
            EXPECT_NEAR(shown.bands()[b].amount, expected.bands()[b].amount, Cent);

        // A reload that fails leaves no picture of the branch before behind.
        ASSERT_FALSE(shown.isEmpty());
        // Makes the next load fail for real, as its table can no longer be found under its name.
        // The table gets its name back at the end of the steps.
        exec(QStringLiteral("ALTER TABLE KORVA_CST.GRUPO_RATEIO RENAME TO GRUPO_RATEIO_FORA"));
        ASSERT_TRUE(views.branches().Q_Filial->locate(QStringLiteral("CODIGO_EMPRESA_FILIAL"), 1));
        // The error must reach the caller and not be swallowed, and by then the view must already
        // have dropped the flow of branch 13.
        EXPECT_ANY_THROW(views.cmbFilialFechamentoCloseUp(nullptr));
        EXPECT_TRUE(page().FluxoRateio->model().nodes().empty());
        exec(QStringLiteral("ALTER TABLE KORVA_CST.GRUPO_RATEIO_FORA RENAME TO GRUPO_RATEIO"));
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

//! The picture saved as PNG and PDF gives readable files; a path that cannot be written is
//! reported as an error message, for either kind.
TEST_F(ApportionmentFlowPageTest, SavingWritesReadableFilesAndAFailureIsReported) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    whileFlowShown(3, [&] {
        const QString png = folder.filePath(QStringLiteral("fluxo.png"));
        const QString pdf = folder.filePath(QStringLiteral("fluxo.pdf"));
        page().saveImage(png);
        page().savePdf(pdf);
        EXPECT_TRUE(ui::MessageService::instance().recorded().empty());

        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), costing::ApportionmentFlowExport::PictureSize.width());
        // Looks at every seventh pixel in both directions; a picture of 1400 by 800 would give 200
        // * 115 = 23000 samples. White, grey and black have a saturation of 0, so background and
        // plain text do not count as coloured.
        int coloured = 0;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                coloured += image.pixelColor(x, y).saturation() > 60 ? 1 : 0;
        EXPECT_GT(coloured, 200) << "nodes and bands are drawn";

        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // A PDF file starts with this mark and ends with %%EOF. Checking both ends also finds a
        // file that was cut off while writing; a line break after the end mark is allowed.
        EXPECT_TRUE(content.startsWith("%PDF-")) << content.left(16).toStdString();
        EXPECT_TRUE(content.trimmed().endsWith("%%EOF"));
        EXPECT_GT(content.size(), 2000);

        // The subfolder is never created, so neither kind of file can be opened for writing there.
        const QString missing = folder.filePath(QStringLiteral("nao-existe/fluxo"));
        for (const QString& suffix : {QStringLiteral(".png"), QStringLiteral(".pdf")}) {
            ui::MessageService::instance().script({1});
            if (suffix.endsWith(QLatin1String("png")))
                page().saveImage(missing + suffix);
            else
                page().savePdf(missing + suffix);
            ASSERT_EQ(ui::MessageService::instance().recorded().size(), 1u) << suffix.toStdString();
            const ui::MessageRecord& shown = ui::MessageService::instance().recorded().front();
            EXPECT_EQ(shown.kind, ui::MessageKind::Error);
            // Only the beginning up to the full path is compared, so the message may go on after
            // it.
            EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + missing +
                                              suffix))
                << shown.text.toStdString();
            // Without this the second suffix would find two messages, its own and the one for the
            // PNG, and the count of one above would fail.
            ui::MessageService::instance().clearRecorded();
            EXPECT_FALSE(QFile::exists(missing + suffix));
        }
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ApportionmentFlowPageTest, ThePagesTextsFollowTheLanguage) {
    ui::LanguageDispatcher& dispatcher = ui::LanguageDispatcher::instance();
    // The dispatcher is shared by the whole process, so the language found here is set again at
    // the end; otherwise later tests would meet the one used last.
    const int before = dispatcher.activeLanguage();
    whileFlowShown(3, [&] {
        QTabWidget* pages = editor().PageControlFechamento;
        const int tab = pages->indexOf(&page());
        EXPECT_EQ(pages->tabText(tab), QStringLiteral("Fluxo de Rateio"));
        // Language 1 comes last on purpose of the check: its texts are those the page opened with,
        // so the final turn also covers the way back from a translation.
        for (const auto& [language, caption, button] : {std::tuple{2, "Flujo de Prorrateo", "Guardar PNG"},
                                                        std::tuple{3, "Apportionment Flow", "Save PNG"},
                                                        std::tuple{1, "Fluxo de Rateio", "Salvar PNG"}}) {
            dispatcher.setActiveLanguage(language);
            EXPECT_EQ(pages->tabText(tab), QString::fromUtf8(caption)) << language;
            EXPECT_EQ(page().btnSalvarImagem->text(), QString::fromUtf8(button)) << language;
        }
    });
    dispatcher.setActiveLanguage(before);
}

//! The save buttons add the file's extension to a name typed without one; saving and printing
//! are offered only while there is a flow to save. The save dialog is Qt's own, in the session's
//! language.
TEST_F(ApportionmentFlowPageTest, SavingAddsTheExtensionAndAnEmptyFlowOffersNothingToSave) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Folder for pictures of the save dialogs; while the variable is not set, none are taken.
    const QString shots = qEnvironmentVariable("KORVA_SCREENSHOTS");
    whileFlowShown(3, [&] {
        costing::ApportionmentFlowPage& flow = page();
        // Reads all six states anew at each call: image, PDF and print, first the buttons and then
        // their counterparts. One comparison with six equal values thus also shows that the two
        // sets agree.
        const auto offered = [&flow] {
            return std::vector<bool>{flow.btnSalvarImagem->isEnabled(),  flow.btnSalvarPdf->isEnabled(),
                                     flow.btnImprimirFluxo->isEnabled(), flow.SalvarImagem1->isEnabled(),
                                     flow.SalvarPdf1->isEnabled(),       flow.ImprimirFluxo1->isEnabled()};
        };
        ASSERT_FALSE(flow.FluxoRateio->model().isEmpty());
        EXPECT_EQ(offered(), std::vector<bool>(6, true));

        struct Case {
            QToolButton* button;
            const char* typed;
            const char* written;
            int language;
        };
        // The first two names are typed without an extension and get the one of their button. The
        // third already has it, in capitals, and must be written exactly as typed.
        const Case cases[] = {
            {flow.btnSalvarImagem, "fluxo", "fluxo.png", ui::LanguageDispatcher::Portuguese},
            {flow.btnSalvarPdf, "fluxo", "fluxo.pdf", ui::LanguageDispatcher::Spanish},
            {flow.btnSalvarImagem, "marco.PNG", "marco.PNG", ui::LanguageDispatcher::English}};
        for (const Case& c : cases) {
            ui::LanguageDispatcher::instance().setActiveLanguage(c.language);
            // Created after the language is set and released at the end of each turn, so that each
            // dialog gets Qt's texts for the language of its own case.
            const ui::QtTranslations qtTexts(ui::LanguageDispatcher::instance());
            bool answered = false;
            {
                // The click below blocks until the dialog closes, so the answer has to be prepared
                // first. The watcher's block ends right after the click, so it does not act on
                // later windows.
                const ModalWatcher watcher([&](QWidget* modal) {
                    auto* dialog = qobject_cast<QFileDialog*>(modal);
                    // Some other modal window, such as a message, is closed at once, since the
                    // click would otherwise wait for it without end. As answered is not set here,
                    // the test still fails if no save dialog came.
                    if (!dialog) {
                        modal->close();
                        return;
                    }
                    answered = true;
                    dialog->setDirectory(folder.path());
                    if (!shots.isEmpty())
                        dialog->grab().save(QStringLiteral("%1/arquivo-%2.png").arg(shots).arg(c.language));
                    // Typed into the name box as the user does.
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    ASSERT_NE(name, nullptr);
                    name->setText(QString::fromLatin1(c.typed));
                    // QFileDialog declares accept() as protected, so the call goes through
                    // QDialog, where it is public. The function is virtual, so the file dialog's
                    // own version still runs and takes up the typed name.
                    static_cast<QDialog*>(dialog)->accept();
                });
                c.button->click();
            }
            EXPECT_TRUE(answered) << c.typed;
            EXPECT_TRUE(QFile::exists(folder.filePath(QString::fromLatin1(c.written)))) << c.written;
            // Leaves out marco.PNG, where the typed and the written name are the same file and
            // that file must exist.
            if (QLatin1String(c.typed) != QLatin1String(c.written)) {
                EXPECT_FALSE(QFile::exists(folder.filePath(QString::fromLatin1(c.typed)))) << c.typed;
            }
        }
        ui::LanguageDispatcher::instance().setActiveLanguage(ui::LanguageDispatcher::Portuguese);
        EXPECT_TRUE(ui::MessageService::instance().recorded().empty());

        // A branch without groups has no flow: nothing to save or print, until one with a flow.
        flow.reload(3, 99, QStringLiteral("vazio"));
        ASSERT_TRUE(flow.FluxoRateio->model().isEmpty());
        EXPECT_EQ(offered(), std::vector<bool>(6, false));
        // The same page goes from a flow to none and back, so the reload has to enable the buttons
        // again and not just disable them.
        flow.reload(3, 1, QStringLiteral("matriz"));
        EXPECT_EQ(offered(), std::vector<bool>(6, true));
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

//! Printing the flow goes through the print dialog for a landscape page named after the flow;
//! accepted, the page goes to the printer or file chosen there; cancelled, nothing is printed.
TEST_F(ApportionmentFlowPageTest, PrintingGoesThroughThePrintDialogToTheChosenFile) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    whileFlowShown(3, [&] {
        costing::ApportionmentFlowPage& flow = page();
        // Gives the flow the name "matriz", which the printed document's name must end with.
        flow.reload(3, 1, QStringLiteral("matriz"));
        ASSERT_FALSE(flow.FluxoRateio->model().isEmpty());
        for (const bool accepted : {true, false}) {
            // Each turn has its own file, so the one printed in the first turn cannot pass for a
            // result of the cancelled one.
            const QString pdf =
                folder.filePath(accepted ? QStringLiteral("impresso.pdf") : QStringLiteral("cancelado.pdf"));
            bool asked = false;
            {
                const ModalWatcher watcher([&](QWidget* modal) {
                    auto* dialog = qobject_cast<QPrintDialog*>(modal);
                    if (!dialog) {
                        modal->close();
                        return;
                    }
                    asked = true;
                    EXPECT_EQ(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
                    EXPECT_TRUE(dialog->printer()->docName().endsWith(QStringLiteral(" - matriz")))
                        << dialog->printer()->docName().toStdString();
                    // With an output file ending in .pdf, QPrinter writes a PDF instead of using a
                    // device, so the test needs no printer. It must be set before the dialog is
                    // closed, because printing starts after that.
                    dialog->printer()->setOutputFileName(pdf);
                    dialog->done(accepted ? QDialog::Accepted : QDialog::Rejected);
                });
                flow.btnImprimirFluxo->click();
            }
            EXPECT_TRUE(asked) << accepted;
            QFile file(pdf);
            // Opening for reading does not create a file. After a cancelled dialog the open fails,
            // the read is skipped, and the false result matches accepted.
            EXPECT_EQ(file.open(QIODevice::ReadOnly) && file.read(5).startsWith("%PDF"), accepted)
                << accepted;
        }
        EXPECT_TRUE(ui::MessageService::instance().recorded().empty());
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

//! Cost objects numbered alike ("CENTRO DE CUSTO 2.01.001 ...", "... 2.01.002 ...") read apart in
//! narrow labels: where a caption does not fit, the label keeps the part where it differs.
TEST(ApportionmentFlowLabelsTest, LabelsThatDoNotFitKeepWhereTheyDiffer) {
    // The first two captions differ only in the last digit of their number, the next two only in
    // their last word. The remaining two differ from all others within their first letters.
    const std::vector<QString> captions{QStringLiteral("CENTRO DE CUSTO 2.01.001 - ADMINISTRACAO GERAL"),
                                        QStringLiteral("CENTRO DE CUSTO 2.01.002 - ADMINISTRACAO GERAL"),
                                        QStringLiteral("CENTRO DE CUSTO 2.01.010 - MANUTENCAO INDUSTRIAL"),
                                        QStringLiteral("CENTRO DE CUSTO 2.01.010 - MANUTENCAO PREDIAL"),
                                        QStringLiteral("RATEIO ADMINISTRATIVO"),
                                        QStringLiteral("ALMOXARIFADO")};
    const costing::ApportionmentFlowLabels labels(captions);
    // A size in pixels keeps the text widths independent of the screen's resolution, so they can
    // be set against the fixed widths below.
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    for (const double width : {120.0, 150.0, 184.0}) {
        // A set keeps equal texts only once, so it ends up smaller than the list of captions as
        // soon as two labels read the same.
        std::set<QString> shown;
        for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
            const QString text = labels.shown(i, metrics, width);
            // Qt's own elision rounds to the half pixel.
            EXPECT_LE(metrics.horizontalAdvance(text), width + 0.5) << text.toStdString();
            shown.insert(text);
            if (metrics.horizontalAdvance(captions[static_cast<std::size_t>(i)]) <= width) {
                EXPECT_EQ(text, captions[static_cast<std::size_t>(i)]) << "a caption that fits shows whole";
            }
        }
        EXPECT_EQ(shown.size(), captions.size()) << "no two labels read alike at width " << width;
        // Cut at the end, as before, the cost objects all read the same.
        EXPECT_EQ(metrics.elidedText(captions[0], Qt::ElideRight, width),
                  metrics.elidedText(captions[1], Qt::ElideRight, width));
    }
    // The result is the length of the longest beginning shared with another caption, and so the
    // index of the first character that differs. Captions 0 and 1 share 23 characters, up to the
    // last digit. Caption 2 shares 22 with those two but 38 with caption 3, and the 38 counts.
    EXPECT_EQ(labels.distinctFrom(0), QStringLiteral("CENTRO DE CUSTO 2.01.00").size());
    EXPECT_EQ(labels.distinctFrom(2), QStringLiteral("CENTRO DE CUSTO 2.01.010 - MANUTENCAO ").size());
}

} // namespace
} // namespace korva::test
