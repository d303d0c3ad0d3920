/*
 * Drives a query directly and checks what the table model and the footer summaries make of it.
 * Each test prepares rows, opens a query and passes first the columns and then the query to the
 * class under test, whose texts are compared with the expected ones. The model shows rows as the
 * query fetches them and follows its edits, closing and reopening through notifications. The
 * footer works on the whole result, so asking for a figure can read the query to its end.
 */
#include "platform/grid/DataSetTableModel.h"

#include "GridFixture.h"
#include "platform/grid/FooterSummaries.h"

#include <QSignalSpy>

using namespace korva;
using namespace korva::grid;

namespace {

class DataSetTableModelTest : public korva::grid::test::GridFixture {
protected:
    static std::vector<GridColumn> itemColumns() {
        GridColumn total(QStringLiteral("Total"), QStringLiteral("ID"), 80);
        // The ",0" part groups thousands and shows no decimals, so 1234 rows read "Total:1.234".
        total.setSummary(SummaryKind::Count, QStringLiteral("Total:,0"));
        GridColumn valor(QStringLiteral("Valor"), QStringLiteral("VALOR"), 100);
        valor.setSummary(SummaryKind::Sum, QStringLiteral("#,##0.00"));
        return {total, GridColumn(QStringLiteral("Nome"), QStringLiteral("NOME"), 120), valor,
                GridColumn(QStringLiteral("Data"), QStringLiteral("DATA"), 90)};
    }
};

TEST_F(DataSetTableModelTest, ShowsCaptionsAndDisplayTextsWithTheWorkstationSeparators) {
    makeItems(1234);
    db::Query& query = openItems();
    // The display format belongs to the field, not to the column; it makes the cell text of 1.5
    // read "1,50".
    query.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    DataSetTableModel model;
    model.setColumns(itemColumns());
    model.setQuery(&query);

    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Valor"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::Alignment(Qt::AlignCenter));
    struct Case {
        int row;
        int column;
        const char* text;
    };
    // Row indexes start at 0 while the item numbers start at 1: row 99 holds item 100, whose value
    // is 100.5.
    for (const Case& c : {Case{0, 0, "1"}, Case{0, 1, "Item 1"}, Case{0, 2, "1,50"}, Case{0, 3, "01/01/2024"},
                          Case{99, 2, "100,50"}}) {
        EXPECT_EQ(model.data(model.index(c.row, c.column)).toString(), QString::fromUtf8(c.text))
            << "row " << c.row << " column " << c.column;
    }
    // A value above a thousand, after fetching it.
    while (model.rowCount() < 1234)
        model.fetchMore({});
    // The same cell gives the grouped text for display and the bare double 1234.5 under ValueRole,
    // so code that calculates need not parse text.
    EXPECT_EQ(model.data(model.index(1233, 2)).toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(model.data(model.index(1233, 2), DataSetTableModel::ValueRole).toDouble(), 1234.5);
    // Numbers are right-aligned, texts left-aligned, unless the column says otherwise.
    EXPECT_TRUE(model.data(model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    EXPECT_EQ(model.flags(model.index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
}

TEST_F(DataSetTableModelTest, AnnouncesOnlyFetchedRowsAndFetchesMoreOnDemand) {
    makeItems(1000);
    db::Query& query = openItems();
    DataSetTableModel model;
    model.setColumns(itemColumns());
    model.setFetchBatch(300);
    model.setQuery(&query);

    const int first = model.rowCount();
    EXPECT_EQ(first, query.fetchedCount());
    EXPECT_LT(first, 1000);
    EXPECT_TRUE(model.canFetchMore({}));
    // The spy is attached after setQuery, so it counts the insertion made by fetchMore and not the
    // rows already fetched on opening.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), first + 300);
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries parent, first and last row, the last one included. With 100 rows
    // present, a batch of 300 is announced as 100 to 399.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), first);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), first + 299);
    // The last batch may be shorter than 300; the loop ends when the query has no rows left.
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_TRUE(query.allFetched());
}

TEST_F(DataSetTableModelTest, FollowsOpenCloseAndRowChangesOfTheQuery) {
    makeItems(5);
    db::Query& query = openItems(true);
    DataSetTableModel model;
    model.setColumns(itemColumns());
    model.setQuery(&query);
    ASSERT_EQ(model.rowCount(), 5);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    query.moveTo(1);
    query.edit();
    query.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Alterado"));
    query.post();
    // One edit may be announced in several signals, so the test asks for at least one and then
    // checks the text.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Alterado"));

    query.append();
    query.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Novo"));
    query.post();
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.data(model.index(5, 1)).toString(), QStringLiteral("Novo"));

    query.moveTo(0);
    query.deleteRecord();
    EXPECT_EQ(model.rowCount(), 5);
    // With the first record gone, the edited one moves up from row 1 to row 0.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Alterado"));

    // Undoes the posted edit, insertion and deletion together. The count alone proves little,
    // since 5 + 1 - 1 is also 5; the original name back in row 1 shows the undo.
    query.cancelUpdates();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Item 2"));

    query.close();
    EXPECT_EQ(model.rowCount(), 0);
    // A closed query must offer no more rows, or a view would keep asking for them.
    EXPECT_FALSE(model.canFetchMore({}));
    // The model is not given the query again: it stays attached through close and open.
    query.open();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.data(model.index(4, 1)).toString(), QStringLiteral("Item 5"));
}

TEST_F(DataSetTableModelTest, FooterSumsCoverEveryRowThoughOnlySomeWereFetched) {
    makeItems(1234);
    db::Query& query = openItems();
    // Without unfetched rows here, the sums below would not show that the footer reads the rest.
    ASSERT_LT(query.fetchedCount(), 1234);
    FooterSummaries footer;
    footer.setColumns(itemColumns());
    footer.setQuery(&query);

    EXPECT_EQ(footer.text(0), QStringLiteral("Total:1.234"));
    // 1.5 + 2.5 + ... + 1234.5 = 1234 * 1235 / 2 + 1234 * 0.5 = 762612
    EXPECT_EQ(footer.text(2), QStringLiteral("762.612,00"));
    // The name column has no summary, so its footer cell is empty.
    EXPECT_EQ(footer.text(1), QString());
    EXPECT_TRUE(query.allFetched());
}

TEST_F(DataSetTableModelTest, FooterCountsOnlyFilledValuesAndFormatsAsAsked) {
    exec(QStringLiteral("CREATE TABLE T (V NUMBER)"));
    exec(QStringLiteral("INSERT INTO T VALUES (1000.5), (NULL), (-250.25), (2000)"));
    db::Query query;
    query.setSql({QStringLiteral("SELECT V FROM T")});
    query.open();
    // A column carries one summary, so the same field is given to two columns to get both a sum
    // and a count.
    GridColumn sum(QStringLiteral("V"), QStringLiteral("V"));
    sum.setSummary(SummaryKind::Sum, QStringLiteral("#,##0.00"));
    GridColumn count(QStringLiteral("V"), QStringLiteral("V"));
    count.setSummary(SummaryKind::Count, QStringLiteral("Total:,0"));
    FooterSummaries footer;
    footer.setColumns({sum, count});
    footer.setQuery(&query);
    // 1000.5 - 250.25 + 2000 = 2750.25. The null adds nothing to the sum and is left out of the
    // count, which is 3 for 4 rows.
    EXPECT_EQ(footer.text(0), QStringLiteral("2.750,25"));
    EXPECT_EQ(footer.text(1), QStringLiteral("Total:3"));
    query.close();
    // Drops the figures worked out while the query was open; with no open query the text is empty,
    // not a zero.
    footer.invalidate();
    EXPECT_EQ(footer.text(0), QString());
}

} // namespace
