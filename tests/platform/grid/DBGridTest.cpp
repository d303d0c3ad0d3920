/*
 * Runs a DBGrid against an open query and checks that columns, selection and current row agree on
 * both sides. Data reaches the grid from the query through a DataSource, so a test may attach the
 * source first and give it a data set later. Moves travel in both directions: the query's record
 * sets the grid's current row, and a cell chosen in the grid moves the query. The fixture supplies
 * the rows and the query; tests that click titles or read section sizes show the grid first.
 */
#include "platform/grid/DBGrid.h"

#include "GridFixture.h"
#include "platform/db/DataSource.h"
#include "platform/grid/DataSetTableModel.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

using namespace korva;
using namespace korva::grid;

namespace {

class DBGridTest : public korva::grid::test::GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        m_grid = std::make_unique<DBGrid>();
        m_grid->setObjectName(QStringLiteral("DBGrid1"));
    }
    // The grid goes before the base fixture cleans up and before m_source is destroyed. m_source
    // is declared after m_grid, so by member order alone it would be destroyed first, with the
    // grid still attached to it.
    void TearDown() override {
        m_grid.reset();
        GridFixture::TearDown();
    }

    void show() {
        m_grid->resize(600, 300);
        m_grid->show();
        settle();
    }

    // Gives the point in the coordinates of the header's viewport, which is why clicks must be
    // sent to that viewport and not to the header itself.
    QPoint titleCentre(int column) const {
        const QHeaderView* header = m_grid->horizontalHeader();
        return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                header->height() / 2};
    }

    std::unique_ptr<DBGrid> m_grid;
    db::DataSource m_source;
};

TEST_F(DBGridTest, WithoutColumnsOfItsOwnItShowsOneColumnPerFieldOfEachResult) {
    makeItems(3);
    db::Query& query = openItems();
    m_source.setDataSet(&query);
    m_grid->setDataSource(&m_source);

    ASSERT_TRUE(m_grid->hasDefaultColumns());
    ASSERT_EQ(m_grid->columnCount(), 4);
    const QStringList expected{"ID", "NOME", "VALOR", "DATA"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(m_grid->column(c).fieldName(), expected[c]);
        EXPECT_EQ(m_grid->column(c).caption(), expected[c]);
        ASSERT_NE(m_grid->columnField(c), nullptr);
        EXPECT_EQ(m_grid->columnField(c)->name(), expected[c]);
    }
    EXPECT_EQ(m_grid->column(0).width(), DBGrid::defaultWidth(db::FieldKind::Number));
    // Rows count from 0, so row 2 is the third item.
    EXPECT_EQ(m_grid->dataModel()->data(m_grid->dataModel()->index(2, 1)).toString(),
              QStringLiteral("Item 3"));

    // A new statement brings its own fields.
    query.close();
    // The statement is changed while the query is closed. The grid is not touched in between, so
    // its drop from four columns to one comes from reopening alone.
    query.setSql({QStringLiteral("SELECT NOME FROM ITENS ORDER BY ID")});
    query.open();
    ASSERT_EQ(m_grid->columnCount(), 1);
    EXPECT_EQ(m_grid->column(0).fieldName(), QStringLiteral("NOME"));
}

TEST_F(DBGridTest, GivenColumnsKeepTheirCaptionWidthVisibilityAndAlignment) {
    makeItems(3);
    db::Query& query = openItems();
    m_source.setDataSet(&query);
    m_grid->setDataSource(&m_source);
    GridColumn hidden(QStringLiteral("Código"), QStringLiteral("ID"), 40);
    hidden.setVisible(false);
    GridColumn centred(QStringLiteral("Valor"), QStringLiteral("VALOR"), 90);
    centred.setAlignment(Qt::AlignHCenter);
    // The last column names a field the query does not have. Such a column stays in the grid, and
    // columnField gives null for it, so callers have to check.
    m_grid->setColumns({hidden, GridColumn(QStringLiteral("Nome"), QStringLiteral("NOME"), 170), centred,
                        GridColumn(QStringLiteral("Data"), QStringLiteral("DATA"), 100),
                        GridColumn(QStringLiteral("Sem campo"), QStringLiteral("NAO_EXISTE"), 50)});
    show();

    EXPECT_FALSE(m_grid->hasDefaultColumns());
    ASSERT_EQ(m_grid->columnCount(), 5);
    EXPECT_TRUE(m_grid->isColumnHidden(0));
    EXPECT_FALSE(m_grid->isColumnHidden(1));
    EXPECT_EQ(m_grid->horizontalHeader()->sectionSize(1), 170);
    EXPECT_EQ(m_grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    // Numbers right, texts and dates left, a column's own alignment first.
    EXPECT_TRUE(m_grid->columnAlignment(0) & Qt::AlignRight);
    EXPECT_TRUE(m_grid->columnAlignment(1) & Qt::AlignLeft);
    // VALOR is a number and would go right; the alignment set on the column wins.
    EXPECT_TRUE(m_grid->columnAlignment(2) & Qt::AlignHCenter);
    EXPECT_TRUE(m_grid->columnAlignment(3) & Qt::AlignLeft);
    EXPECT_EQ(m_grid->columnField(4), nullptr);
    // The hidden first column is never the selected one.
    EXPECT_EQ(m_grid->selectedIndex(), 1);
}

TEST_F(DBGridTest, ATitleClickReportsItsColumnAndTheSelectedColumnFollowsTheCell) {
    makeItems(20);
    db::Query& query = openItems();
    m_source.setDataSet(&query);
    m_grid->setDataSource(&m_source);
    show();
    QSignalSpy titles(m_grid.get(), &DBGrid::titleClicked);

    QTest::mouseClick(m_grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, titleCentre(2));
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.at(0).at(0).toInt(), 2);

    // The click on title 2 left the selected column where it was.
    EXPECT_EQ(m_grid->selectedIndex(), 0);
    m_grid->setSelectedIndex(3);
    EXPECT_EQ(m_grid->selectedIndex(), 3);
    EXPECT_EQ(m_grid->currentIndex().column(), 3);
    // Hiding the selected column moves the selection to the first column, not to its neighbour,
    // column 2.
    m_grid->setColumnVisible(3, false);
    EXPECT_EQ(m_grid->selectedIndex(), 0);
}

TEST_F(DBGridTest, CurrentRowFollowsTheQueryBothWays) {
    makeItems(50);
    db::Query& query = openItems();
    m_source.setDataSet(&query);
    m_grid->setDataSource(&m_source);
    show();
    EXPECT_EQ(m_grid->currentIndex().row(), 0);

    // Record and row numbers both start at 0, so the same number is expected on both sides.
    query.moveTo(7);
    EXPECT_EQ(m_grid->currentIndex().row(), 7);

    // The other direction: the cell's row becomes the query's record. Row 12 holds ID 13, because
    // IDs start at 1.
    m_grid->setCurrentIndex(m_grid->model()->index(12, 1));
    EXPECT_EQ(query.recNo(), 12);
    EXPECT_EQ(query.fieldByName(QStringLiteral("ID")).asInteger(), 13);
}

TEST_F(DBGridTest, ANewDataSetOfTheSourceIsFollowedAndNoneLeavesTheGridEmpty) {
    makeItems(5);
    db::Query& query = openItems();
    // A source without a data set is accepted: dataSet() is null and there are no columns, until
    // the source gets its query.
    m_grid->setDataSource(&m_source);
    EXPECT_EQ(m_grid->dataSet(), nullptr);
    EXPECT_EQ(m_grid->columnCount(), 0);

    m_source.setDataSet(&query);
    EXPECT_EQ(m_grid->dataSet(), &query);
    EXPECT_EQ(m_grid->model()->rowCount(), 5);

    // The query itself is still open; taking it from the source is enough to empty the grid.
    m_source.setDataSet(nullptr);
    EXPECT_EQ(m_grid->model()->rowCount(), 0);
}

} // namespace
