/*
 * Drives the grid views the way a user and a dataset do, with clicks, keys, scrolling and moves of
 * the query, and compares what the view, its header and its footer then report or draw. The usual
 * order is to fill a table, open a query, set the columns, attach the query and show the view.
 * Geometry is read only after the queued layouts have run, because column widths and header
 * heights are settled there. Tests that need bands or special columns build a view of their own
 * instead of the fixture's.
 */
#include "platform/grid/TableView.h"

#include "GridFixture.h"
#include "platform/db/DataSource.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataSetTableModel.h"
#include "platform/grid/GridFooter.h"
#include "platform/grid/GridHeaderView.h"

#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <utility>

using namespace korva;
using namespace korva::grid;

namespace {

class TableViewTest : public korva::grid::test::GridFixture {
protected:
    // The base comes first, since it connects the database. The view starts without columns or
    // data, so a test can choose what to set before it is shown.
    void SetUp() override {
        GridFixture::SetUp();
        m_view = std::make_unique<TableView>();
        m_view->setObjectName(QStringLiteral("cxGridItensDBTV"));
    }
    // The view goes before the base tears down, because that destroys the queries the view may
    // still be attached to.
    void TearDown() override {
        m_view.reset();
        GridFixture::TearDown();
    }

    // The tests address these by position: 0 is ID with a count, 1 Nome without a summary, 2 Valor
    // with a sum, 3 Data. The two summaries use different formats, one with text in front and one
    // with two decimals.
    static std::vector<GridColumn> columns() {
        GridColumn valor(QStringLiteral("Valor"), QStringLiteral("VALOR"), 100);
        valor.setSummary(SummaryKind::Sum, QStringLiteral("#,##0.00"));
        GridColumn id(QStringLiteral("ID"), QStringLiteral("ID"), 60);
        id.setSummary(SummaryKind::Count, QStringLiteral("Total:,0"));
        return {id, GridColumn(QStringLiteral("Nome"), QStringLiteral("NOME"), 150), valor,
                GridColumn(QStringLiteral("Data"), QStringLiteral("DATA"), 90)};
    }

    // The size is set before showing, so the first layout already works with the final width.
    void show(QWidget& widget) {
        widget.resize(500, 300);
        widget.show();
        settle();
    }

    // In the coordinates of the header's viewport, which is therefore the widget to click on.
    QPoint captionCentre(int column) const { return m_view->gridHeader()->captionRect(column).center(); }
    //! A column's caption cell as the header draws it now.
    QImage captionImage(int column) const {
        GridHeaderView* const header = m_view->gridHeader();
        return header->viewport()->grab(header->captionRect(column)).toImage();
    }
    //! Where a drawing of a caption cell differs from the plain one: the number of changed pixels
    //! above the cell's middle row and below it.
    static std::pair<int, int> changedAboveAndBelow(const QImage& plain, const QImage& drawn) {
        std::pair<int, int> changed{0, 0};
        // Images of different sizes cannot be compared pixel by pixel, so this records a failure
        // and returns zeros instead of reading outside one of them.
        if (plain.size() != drawn.size()) {
            ADD_FAILURE() << "the cell changed its size";
            return changed;
        }
        // The middle row counts for neither half. In a cell 21 pixels high it is row 10, which
        // leaves ten rows on each side.
        const int middle = plain.rect().center().y();
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (y != middle && plain.pixel(x, y) != drawn.pixel(x, y))
                    ++(y < middle ? changed.first : changed.second);
            }
        }
        return changed;
    }

    std::unique_ptr<TableView> m_view;
};

TEST_F(TableViewTest, CurrentRowFollowsTheQueryBothWays) {
    makeItems(50);
    db::Query& query = openItems();
    db::DataSource source;
    source.setDataSet(&query);
    m_view->setColumns(columns());
    // The query is reached through a data source here rather than set directly, so the test can
    // exchange it later.
    m_view->setDataSource(&source);
    show(*m_view);

    EXPECT_EQ(m_view->currentIndex().row(), 0);
    // From the query to the view: the move alone has to change both the current index and the
    // selected row.
    query.moveTo(7);
    EXPECT_EQ(m_view->currentIndex().row(), 7);
    EXPECT_TRUE(m_view->selectionModel()->isRowSelected(7, {}));

    m_view->setCurrentIndex(m_view->model()->index(3, 1));
    // From the view to the query: record numbers count from 0 like the model's rows, so row 3 is
    // record 3.
    EXPECT_EQ(query.recNo(), 3);

    // Clicking a row moves the query too.
    const QRect cell = m_view->visualRect(m_view->model()->index(5, 1));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(query.recNo(), 5);

    // A data source that names another query switches the grid over to it.
    db::Query& other = openItems();
    // Moved before the view knows this query, so the view must take over its position on switching
    // and not start at row 0.
    other.moveTo(2);
    source.setDataSet(&other);
    EXPECT_EQ(m_view->query(), &other);
    EXPECT_EQ(m_view->currentIndex().row(), 2);
}

TEST_F(TableViewTest, ReadOnlyWithoutGroupBoxAndEmptyGridKeepsWorking) {
    makeItems(3);
    db::Query& query = openItems();
    m_view->setColumns(columns());
    m_view->setQuery(&query);
    show(*m_view);
    EXPECT_EQ(m_view->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(m_view->model()->rowCount(), 3);
    // Closing the query under a shown view has to empty the model and drop the current index,
    // which would otherwise name a row that is gone.
    query.close();
    EXPECT_EQ(m_view->model()->rowCount(), 0);
    EXPECT_FALSE(m_view->currentIndex().isValid());
    // Column 2 has a sum, but without an open query its footer is empty rather than a formatted
    // zero.
    EXPECT_EQ(m_view->footerText(2), QString());
}

TEST_F(TableViewTest, HeaderClickReportsColumnAndField) {
    makeItems(5);
    db::Query& query = openItems();
    m_view->setColumns(columns());
    m_view->setQuery(&query);
    show(*m_view);

    QSignalSpy clicked(m_view.get(), &TableView::columnHeaderClicked);
    for (const int column : {2, 0, 3}) {
        QTest::mouseClick(m_view->gridHeader()->viewport(), Qt::LeftButton, {}, captionCentre(column));
        // Asserted because the next lines read the first signal; the spy is cleared at the end of
        // each round, so the count is 1 every time.
        ASSERT_EQ(clicked.count(), 1) << "column " << column;
        EXPECT_EQ(clicked.at(0).at(0).toInt(), column);
        // The second argument is the field name, such as VALOR, and not the caption.
        EXPECT_EQ(clicked.at(0).at(1).toString(), m_view->gridColumn(column).fieldName());
        clicked.clear();
    }
    // The view shows the sort order that title sorting reports back to it: a triangle in the
    // column's caption, its wide side on top for descending and at the bottom for ascending, and in
    // no other caption.
    const QImage plain = captionImage(2);
    // Taken before any order is set, to show later that sorting column 2 leaves the caption next
    // to it untouched.
    const QImage neighbour = captionImage(1);
    m_view->setColumnSortOrder(2, Qt::DescendingOrder);
    // The arrow's direction is judged by pixel counts: a triangle with its wide side on top
    // changes more pixels above the middle than below it.
    const auto [downAbove, downBelow] = changedAboveAndBelow(plain, captionImage(2));
    EXPECT_GT(downBelow, 0) << "descending shows a triangle";
    EXPECT_GT(downAbove, downBelow) << "descending points down";
    EXPECT_EQ(captionImage(1), neighbour);
    EXPECT_EQ(m_view->columnSortOrder(2), Qt::DescendingOrder);
    EXPECT_FALSE(m_view->columnSortOrder(1).has_value());
    m_view->setColumnSortOrder(2, Qt::AscendingOrder);
    const auto [upAbove, upBelow] = changedAboveAndBelow(plain, captionImage(2));
    EXPECT_GT(upAbove, 0) << "ascending shows a triangle";
    EXPECT_GT(upBelow, upAbove) << "ascending points up";
    m_view->clearColumnSortOrder();
    // Compared as whole images, so clearing must not leave a trace of the triangle.
    EXPECT_EQ(captionImage(2), plain) << "no order shown once cleared";
    EXPECT_FALSE(m_view->columnSortOrder(2).has_value());
}

TEST_F(TableViewTest, DoubleClickAndEnterAreSignalled) {
    makeItems(5);
    db::Query& query = openItems();
    m_view->setColumns(columns());
    m_view->setQuery(&query);
    show(*m_view);

    QSignalSpy doubleClicked(m_view.get(), &TableView::gridDoubleClicked);
    QSignalSpy enter(m_view.get(), &TableView::enterPressed);
    const QRect cell = m_view->visualRect(m_view->model()->index(2, 1));
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(doubleClicked.count(), 1);
    // The two signals are kept apart: a double click does not count as Enter, and the keys below
    // do not count as a double click.
    EXPECT_EQ(enter.count(), 0);
    // Return is the key of the main block and Enter that of the number pad; both have to give the
    // signal.
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTest::keyClick(m_view.get(), Qt::Key_Enter);
    EXPECT_EQ(enter.count(), 2);
    EXPECT_EQ(doubleClicked.count(), 1);
}

TEST_F(TableViewTest, FocusedColumnStepsOverVisibleColumnsAndWraps) {
    makeItems(5);
    db::Query& query = openItems();
    m_view->setColumns(columns());
    // Hidden before the first show, which leaves columns 0, 2 and 3 to step over.
    m_view->setColumnVisible(1, false);
    m_view->setQuery(&query);
    show(*m_view);

    QSignalSpy changed(m_view.get(), &TableView::focusedColumnChanged);
    EXPECT_EQ(m_view->focusedColumn(), 0);
    m_view->focusNextColumn();
    EXPECT_EQ(m_view->focusedColumn(), 2); // the hidden column is skipped
    m_view->focusNextColumn();
    EXPECT_EQ(m_view->focusedColumn(), 3);
    // With false the step does not wrap, so the focus stays on the last column.
    m_view->focusNextColumn(false);
    EXPECT_EQ(m_view->focusedColumn(), 3);
    m_view->focusNextColumn();
    EXPECT_EQ(m_view->focusedColumn(), 0);
    // Going back from the first visible column wraps to the last one.
    m_view->focusPriorColumn();
    EXPECT_EQ(m_view->focusedColumn(), 3);
    m_view->setFocusedColumn(2);
    EXPECT_EQ(m_view->currentIndex().column(), 2);
    // Choosing a column must leave the row alone, as a change of row would move the query.
    EXPECT_EQ(m_view->currentIndex().row(), query.recNo());
    // The five changes are 0 to 2, 2 to 3, 3 to 0, 0 to 3 and 3 to 2.
    EXPECT_EQ(changed.count(), 5); // staying on the last column changes nothing
    EXPECT_EQ(changed.last().at(0).toInt(), 2);
    // Moving the query keeps the focused column.
    query.moveTo(4);
    EXPECT_EQ(m_view->currentIndex(), m_view->model()->index(4, 2));
}

TEST_F(TableViewTest, FooterShowsSumsOverAllRowsUnderTheirColumns) {
    // More than a thousand rows, so that the group separator shows in the count as well.
    makeItems(1234);
    db::Query& query = openItems();
    m_view->setColumns(columns());
    m_view->setQuery(&query);
    m_view->setFooterVisible(true);
    show(*m_view);

    EXPECT_EQ(m_view->footerText(0), QStringLiteral("Total:1.234"));
    // The values are n + 0.5 for n from 1 to 1234: 1234 * 1235 / 2 = 761995, plus 1234 * 0.5 =
    // 617, makes 762612.
    EXPECT_EQ(m_view->footerText(2), QStringLiteral("762.612,00"));
    EXPECT_EQ(m_view->footerText(1), QString());
    // A sum over all rows needs all of them, so showing the footer makes the query fetch to its
    // end.
    EXPECT_TRUE(query.allFetched());

    GridFooter* footer = m_view->footer();
    ASSERT_TRUE(footer->isVisible());
    // bottom() is the last pixel inside a rectangle, so a footer that joins the viewport without a
    // gap starts one below it.
    EXPECT_EQ(footer->geometry().top(), m_view->viewport()->geometry().bottom() + 1);
    for (int column = 0; column < 4; ++column) {
        const QRect cell = footer->cellRect(column);
        // Footer cells take their place and width from the header's sections, which keeps a sum
        // under its column.
        EXPECT_EQ(cell.left(), m_view->gridHeader()->sectionViewportPosition(column));
        EXPECT_EQ(cell.width(), m_view->columnWidth(column));
    }
    // Changing the summary kind changes the text at once.
    m_view->setColumnSummary(2, SummaryKind::Count, QStringLiteral("0"));
    // The format "0" has no grouping, so the count is written without the point it had in column
    // 0.
    EXPECT_EQ(m_view->footerText(2), QStringLiteral("1234"));
}

TEST_F(TableViewTest, ScrollingToTheBottomFetchesRowsAsNeeded) {
    makeItems(3000);
    db::Query& query = openItems();
    m_view->setColumns(columns());
    m_view->setQuery(&query);
    show(*m_view);
    const int before = query.fetchedCount();
    // Without a footer there is no summary to compute, so the first show reads just a part of the
    // rows.
    EXPECT_LT(before, 3000);
    int rounds = 0;
    // Reaching the bottom makes the view ask for the next rows, which in turn moves the bottom
    // further down. The limit of 1000 rounds turns a view that stops fetching into a failure
    // instead of an endless loop.
    while (m_view->dataModel()->canFetchMore({}) && rounds++ < 1000) {
        m_view->scrollToBottom();
        settle();
    }
    // The last fetch may have added rows below the position reached, so it scrolls once more.
    m_view->scrollToBottom();
    settle();
    EXPECT_TRUE(query.allFetched());
    EXPECT_EQ(m_view->model()->rowCount(), 3000);
    EXPECT_EQ(m_view->verticalScrollBar()->value(), m_view->verticalScrollBar()->maximum());
    // Two pixels above the lower edge must lie the last row, index 2999 of 3000, with no blank
    // space under it.
    EXPECT_EQ(m_view->rowAt(m_view->viewport()->height() - 2), 2999);
}

TEST_F(TableViewTest, ColumnsFitTheGridWidth) {
    makeItems(5);
    db::Query& query = openItems();
    m_view->setColumns(columns());
    m_view->setColumnSizing(ColumnSizing::FitToWidth);
    m_view->setQuery(&query);
    show(*m_view);
    int total = 0;
    for (int c = 0; c < 4; ++c)
        total += m_view->columnWidth(c);
    // The sum has to match to the pixel, so what is lost in rounding the single widths must be
    // given to some column.
    EXPECT_EQ(total, m_view->viewport()->width());
    // Fitting is no one-time step: a wider view has to spread its columns again.
    m_view->resize(700, 300);
    settle();
    total = 0;
    for (int c = 0; c < 4; ++c)
        total += m_view->columnWidth(c);
    EXPECT_EQ(total, m_view->viewport()->width());
    // Fitting keeps the order of the designed widths, 150 for Nome against 60 for ID.
    EXPECT_GT(m_view->columnWidth(1), m_view->columnWidth(0));
}

// The grid's own header is the view's horizontal header from the start, wired to the grid's model
// and selection, and the only one it has.
TEST_F(TableViewTest, TheGridHeaderIsTheViewsHeaderWithItsModelAndSelection) {
    makeItems(3);
    db::Query& query = openItems();
    m_view->setColumns(columns());
    m_view->setQuery(&query);
    show(*m_view);

    GridHeaderView* const header = m_view->gridHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(m_view->horizontalHeader(), header);
    EXPECT_EQ(header->parent(), m_view.get());
    EXPECT_EQ(header->model(), m_view->model());
    // Sharing the selection model is what lets the header follow the view's current column and
    // selection.
    EXPECT_EQ(header->selectionModel(), m_view->selectionModel());
    EXPECT_EQ(header->count(), 4);
    // Direct children only, so headers inside other child widgets do not count. A default header
    // left behind when the grid's own was installed would show up as a third.
    const QList<QHeaderView*> headers = m_view->findChildren<QHeaderView*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(headers.size(), 2); // the grid's header and the hidden row header
    EXPECT_TRUE(headers.contains(m_view->verticalHeader()));
}

// The header is as high as its rows, whatever its captions' font and with or without a band row,
// and the rows start right under it.
struct HeaderHeightCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Pixel size of the caption font, set on the header before the view is shown.
    int captionPixels;
    bool bands;
};

class HeaderHeightTest : public korva::grid::test::GridFixture,
                         public ::testing::WithParamInterface<HeaderHeightCase> {};

TEST_P(HeaderHeightTest, TheHeaderIsAsHighAsItsRows) {
    makeItems(3);
    db::Query& query = openItems();
    BandedTableView view;
    // The same two columns either way; the difference is whether a band row stands above them.
    if (GetParam().bands)
        view.setBands({GridBand(QStringLiteral("Itens"), 0,
                                {GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), 40),
                                 GridColumn(QStringLiteral("Nome"), QStringLiteral("NOME"), 80)})});
    else
        view.setColumns({GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), 40),
                         GridColumn(QStringLiteral("Nome"), QStringLiteral("NOME"), 80)});
    GridHeaderView* const header = view.gridHeader();
    // Starts from the header's own font and changes the size alone, so the height measured below
    // belongs to the same face.
    QFont captions = header->font();
    captions.setPixelSize(GetParam().captionPixels);
    header->setHeaderStyle(GridStyle{Qt::lightGray, Qt::black, captions});
    view.setQuery(&query);
    view.resize(400, 200);
    view.show();
    settle();

    // Compares two truth values: the band row has a height exactly when there are bands, and takes
    // no room otherwise.
    EXPECT_EQ(header->bandRowHeight() > 0, GetParam().bands);
    // The caption row is the font's line height plus 6 pixels, so a line of 28 gives a row of 34.
    EXPECT_EQ(header->captionRowHeight(), QFontMetrics(captions).height() + 6);
    EXPECT_EQ(header->height(), header->bandRowHeight() + header->captionRowHeight());
    EXPECT_EQ(view.viewport()->geometry().top(), header->geometry().bottom() + 1);
    // The hint must agree with the real height, because the view reserves the header's room from
    // it; a smaller hint would cut the rows off.
    EXPECT_EQ(header->sizeHint(), QSize(header->length(), header->height()));
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderHeightTest,
                         ::testing::Values(HeaderHeightCase{"SmallCaptions", 11, false},
                                           HeaderHeightCase{"LargeCaptions", 24, false},
                                           HeaderHeightCase{"LargeCaptionsUnderBands", 24, true}),
                         [](const ::testing::TestParamInfo<HeaderHeightCase>& tested) {
                             return std::string(tested.param.name);
                         });

class BandedTableViewTest : public korva::grid::test::GridFixture {};

TEST_F(BandedTableViewTest, BandRowSpansEachBandsColumns) {
    makeItems(5);
    db::Query& query = openItems();
    BandedTableView view;
    view.setObjectName(QStringLiteral("cxGridPrincipalDBBandedTableView1"));
    // The first band has a width of its own, 160, which its columns share. The second has 0, so
    // its columns keep their widths and the band is as wide as they are.
    view.setBands({GridBand(QString(), 160,
                            {GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), 40),
                             GridColumn(QStringLiteral("Nome"), QStringLiteral("NOME"), 80)}),
                   GridBand(QStringLiteral("Valores"), 0,
                            {GridColumn(QStringLiteral("Valor"), QStringLiteral("VALOR"), 90),
                             GridColumn(QStringLiteral("Data"), QStringLiteral("DATA"), 70)})});
    view.setQuery(&query);
    view.resize(600, 300);
    view.show();
    settle();

    ASSERT_EQ(view.bandCount(), 2);
    EXPECT_EQ(view.bandCaption(1), QStringLiteral("Valores"));
    EXPECT_EQ(view.columnWidth(0) + view.columnWidth(1), 160);
    // The designed 40 and 80 are stretched from 120 to 160: 40 * 160 / 120 is 53.3, taken as 53,
    // and the other column gets the remaining 107.
    EXPECT_EQ(view.columnWidth(0), 53);
    EXPECT_EQ(view.columnWidth(2), 90);

    GridHeaderView* header = view.gridHeader();
    ASSERT_GT(header->bandRowHeight(), 0);
    EXPECT_EQ(header->height(), header->bandRowHeight() + header->captionRowHeight());
    for (int band = 0; band < 2; ++band) {
        const QRect rect = header->bandRect(band);
        // Both bands have two columns, so band 0 starts at column 0 and band 1 at column 2.
        const int first = band * 2;
        EXPECT_EQ(rect.left(), header->sectionViewportPosition(first)) << "band " << band;
        EXPECT_EQ(rect.right(),
                  header->sectionViewportPosition(first + 1) + header->sectionSize(first + 1) - 1);
        EXPECT_EQ(rect.top(), 0);
        EXPECT_EQ(rect.height(), header->bandRowHeight());
        // The captions sit right under their band.
        EXPECT_EQ(header->captionRect(first).top(), rect.bottom() + 1);
    }
    // The view gives the rectangle in its own coordinates and the header in those of its viewport,
    // so the two differ by where the view's viewport begins.
    EXPECT_EQ(view.bandRect(1).left(), view.viewport()->geometry().left() + header->bandRect(1).left());

    // A click on a band caption is no column click; a click under it is.
    QSignalSpy clicked(&view, &TableView::columnHeaderClicked);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->bandRect(1).center());
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->captionRect(3).center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(1).toString(), QStringLiteral("DATA"));

    // Hiding a column narrows its band.
    const int wide = header->bandRect(1).width();
    const int dataWidth = view.columnWidth(3); // the design's 70, or what its dates need
    EXPECT_GE(dataWidth, 70);
    view.setColumnVisible(3, false);
    // The band loses exactly the hidden column's width; the remaining column does not spread into
    // the room.
    EXPECT_EQ(header->bandRect(1).width(), wide - dataWidth);
}

} // namespace

namespace {

class TableViewContentTest : public korva::grid::test::GridFixture {};

// Long group names and long captions are not cut off: on its first show the grid widens the
// columns whose caption or texts do not fit, within a cap, and the others give up their room.
TEST_F(TableViewContentTest, ColumnsAreWideEnoughForTheirCaptionsAndTexts) {
    exec(QStringLiteral("CREATE TABLE GRUPOS (ORDEM NUMBER, DESCRICAO VARCHAR2(200), TOTAL NUMBER)"));
    // Three lengths of text: one wider than its designed column, one short, and 600 characters
    // bound to the placeholder that no column could reasonably show.
    exec(QStringLiteral(
             "INSERT INTO GRUPOS VALUES (1, 'RATEIO ADMINISTRATIVO DA MATRIZ E DAS FILIAIS', 10.5), "
             "(2, 'RATEIO DE MANUTENCAO', 20), (3, ?, 1)"),
         {QString(600, QLatin1Char('X'))});
    // Declared before the view, so that it is destroyed after it and the view never holds a query
    // that is gone.
    db::Query query;
    query.setSql({QStringLiteral("SELECT ORDEM, DESCRICAO, TOTAL FROM GRUPOS ORDER BY ORDEM")});
    query.open();
    TableView view;
    view.setColumns({GridColumn(QStringLiteral("Ordem"), QStringLiteral("ORDEM"), 54),
                     GridColumn(QStringLiteral("Grupo"), QStringLiteral("DESCRICAO"), 120),
                     GridColumn(QStringLiteral("Apportionments received"), QStringLiteral("TOTAL"), 60)});
    // The 400 pixels must serve two columns that need more than their designed width, so fitting
    // cannot simply scale all three by the same factor.
    view.setColumnSizing(ColumnSizing::FitToWidth);
    view.setQuery(&query);
    view.resize(400, 200);
    view.show();
    settle();
    // Measured with the view's font after the show, the font the cells are drawn with.
    const QFontMetrics cells(view.font());
    // The group names of rows 1 and 2 show whole; the 600-character one stops at the cap.
    EXPECT_GE(view.columnWidth(1),
              cells.horizontalAdvance(QStringLiteral("RATEIO ADMINISTRATIVO DA MATRIZ E DAS FILIAIS")));
    EXPECT_LT(view.columnWidth(1), cells.horizontalAdvance(QString(600, QLatin1Char('X'))) / 2);
    // Captions have a style of their own, so their width is measured with the sheet's header font
    // and not with that of the cells.
    const QFontMetrics header(view.gridStyleSheet().resolved(GridElement::Header).font);
    EXPECT_GE(view.columnWidth(2), header.horizontalAdvance(QStringLiteral("Apportionments received")));
    // A column that gives up room must still not vanish.
    EXPECT_GT(view.columnWidth(0), 0);
}

// A refill of a shown grid whose texts come in steps (the rows, then the display format its dataset
// sets once it has opened) is fitted once the hold ends, to the texts as they show then, as a grid
// refilled while hidden is fitted when it shows; until then the columns keep their widths.
TEST_F(TableViewContentTest, AHeldRefillIsFittedToItsTextsAsTheyShowOnceReleased) {
    exec(QStringLiteral("CREATE TABLE VALORES (ID NUMBER, VALOR NUMBER)"));
    exec(QStringLiteral("INSERT INTO VALORES VALUES (1, 1234567.5), (2, 7)"));
    db::Query query;
    query.setSql({QStringLiteral("SELECT ID, VALOR FROM VALORES ORDER BY ID")});
    query.open();
    TableView view;
    view.setColumns({GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), 40),
                     GridColumn(QStringLiteral("Valor"), QStringLiteral("VALOR"), 40)});
    view.setQuery(&query);
    view.resize(600, 200);
    view.show();
    settle();
    // The width after the first fit, when the values still show without a display format; both
    // later comparisons refer to it.
    const int before = view.columnWidth(1);
    const QString format = QStringLiteral("#,##0.000000");

    // The hold must begin before the query closes, because reopening it would otherwise fit the
    // columns to texts that are not final yet.
    view.holdContentFit();
    query.close();
    query.open();
    // Set after opening, so the text of the first row changes a second time, to 1.234.567,500000
    // with the fixture's separators.
    query.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(format);
    EXPECT_EQ(view.columnWidth(1), before) << "fitted while held";
    view.releaseContentFit();
    const QString shown = view.dataModel()->index(0, 1).data(Qt::DisplayRole).toString();
    // Makes sure that the six decimals are in use; measuring a text without them would say nothing
    // about the late format.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("500000"))) << shown.toStdString();
    EXPECT_GE(view.columnWidth(1), QFontMetrics(view.font()).horizontalAdvance(shown));
    // The longer text needs more than the first fit gave, so this shows that the release did fit
    // the column again.
    EXPECT_GT(view.columnWidth(1), before);
}

} // namespace
