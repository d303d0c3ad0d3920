/*
 * Checks the column arithmetic of a grid without showing one: pixel widths for the two sizing
 * modes, how bands share their width, which column a step leads to and how a field name finds its
 * column. The tests build a ColumnSet from columns or bands and compare the numbers it returns.
 * Widths come back one per column, hidden ones included, so positions in the result match column
 * indexes.
 */
#include "platform/grid/ColumnSet.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace korva::grid;

namespace {

// The field name doubles as the caption.
GridColumn column(const char* field, int width, bool visible = true) {
    GridColumn c(QString::fromLatin1(field), QString::fromLatin1(field), width);
    c.setVisible(visible);
    return c;
}

// The period list's bands: no caption (362), "Apuração" (260), "Fechamento" (260).
std::vector<GridBand> periodBands() {
    return {GridBand(QString(), 362,
                     {column("ID_APURACAO_CUSTO", 65), column("DESCRICAO_PERIODO", 110),
                      column("DATA_INICIAL", 103), column("DATA_FINAL", 102)}),
            GridBand(QStringLiteral("Apuração"), 260,
                     {column("DATA_APURACAO", 181), column("USUARIO_APURACAO", 79)}),
            GridBand(QStringLiteral("Fechamento"), 260,
                     {column("DATA_FECHAMENTO", 172), column("USUARIO_FECHAMENTO", 88)})};
}

// Adds count widths from index first on; first + count must not exceed the number of widths.
int sum(const std::vector<int>& widths, int first, int count) {
    return std::accumulate(widths.begin() + first, widths.begin() + first + count, 0);
}

} // namespace

TEST(ColumnSetTest, FixedWidthsAreTheDesignWidthsAndHiddenColumnsTakeNone) {
    // The available 200 is less than the 507 the visible columns need, yet nothing shrinks: fixed
    // sizing ignores it.
    const ColumnSet set({column("A", 113), column("B", 119, false), column("C", 394)});
    EXPECT_EQ(set.widths(ColumnSizing::Fixed, 200), (std::vector<int>{113, 0, 394}));
}

TEST(ColumnSetTest, FitToWidthFillsTheGridExactlyAndKeepsProportions) {
    const ColumnSet set({column("A", 100), column("B", 200), column("C", 100)});
    struct Case {
        int available;
        std::vector<int> expected;
    };
    // Rounding the running right edges gives these numbers. For 203 the edges 50.75, 152.25 and
    // 203 become 51, 152 and 203, so the widths are 51, 101 and 51. Rounding each width by itself
    // would give 51, 102 and 51, one pixel too many.
    for (const Case& c : {Case{400, {100, 200, 100}}, Case{800, {200, 400, 200}}, Case{401, {100, 201, 100}},
                          Case{203, {51, 101, 51}}}) {
        const std::vector<int> widths = set.widths(ColumnSizing::FitToWidth, c.available);
        EXPECT_EQ(widths, c.expected) << "available " << c.available;
        EXPECT_EQ(sum(widths, 0, 3), c.available);
    }
}

TEST(ColumnSetTest, BandsGiveTheirWidthToTheirColumns) {
    const ColumnSet set(periodBands());
    ASSERT_EQ(set.count(), 8);
    ASSERT_EQ(set.bands().size(), 3u);
    EXPECT_EQ(set.bands()[1].caption, QStringLiteral("Apuração"));
    // Column indexes run on across the bands: 0 to 3, then 4 and 5, then 6 and 7.
    EXPECT_EQ(set.bands()[1].firstColumn, 4);
    EXPECT_EQ(set.bands()[1].columnCount, 2);
    EXPECT_EQ(set.bandOf(5), 1);
    const std::vector<int> widths = set.widths(ColumnSizing::Fixed, 0);
    // The first band's columns were designed 380 wide in total (65 + 110 + 103 + 102), so they
    // shrink to the band's 362. In the other two the columns already add up to 260.
    EXPECT_EQ(sum(widths, 0, 4), 362);
    EXPECT_EQ(sum(widths, 4, 2), 260);
    EXPECT_EQ(sum(widths, 6, 2), 260);
    // Scaled fitting the whole grid keeps the bands' proportions.
    const std::vector<int> fitted = set.widths(ColumnSizing::FitToWidth, 884);
    EXPECT_EQ(sum(fitted, 0, 8), 884);
    // 362 * 884 / 882 is about 362.8; the tolerance of 2 leaves room for rounding to whole pixels.
    EXPECT_NEAR(sum(fitted, 0, 4), 362.0 * 884 / 882, 2);
}

TEST(ColumnSetTest, BandWithoutWidthIsAsWideAsItsColumns) {
    // A band width of 0 means none was given, and the columns, built without a width too, take the
    // default.
    const ColumnSet set(
        std::vector<GridBand>{GridBand(QStringLiteral("Dias Produção"), 0,
                                       {GridColumn(QStringLiteral("Prev."), QStringLiteral("A")),
                                        GridColumn(QStringLiteral("Real"), QStringLiteral("B"))})});
    EXPECT_EQ(set.widths(ColumnSizing::Fixed, 0),
              (std::vector<int>{GridColumn::DefaultWidth, GridColumn::DefaultWidth}));
}

TEST(ColumnSetTest, SteppingSkipsHiddenColumnsAndWrapsWhenAsked) {
    const ColumnSet set({column("A", 10), column("B", 10, false), column("C", 10), column("D", 10)});
    struct Case {
        int from;
        bool forward;
        bool wrap;
        int expected;
    };
    // Column 1 is hidden, so a step from 0 leads to 2. At either end a step without wrapping
    // returns the column it started from. -1 stands for no column yet, and a step forward from
    // there gives the first visible one.
    for (const Case& c : {Case{0, true, true, 2}, Case{2, true, true, 3}, Case{3, true, true, 0},
                          Case{3, true, false, 3}, Case{2, false, true, 0}, Case{0, false, true, 3},
                          Case{0, false, false, 0}, Case{-1, true, true, 0}}) {
        const int got = c.forward ? set.nextVisible(c.from, c.wrap) : set.priorVisible(c.from, c.wrap);
        EXPECT_EQ(got, c.expected) << "from " << c.from << (c.forward ? " forward" : " back")
                                   << (c.wrap ? " wrapping" : "");
    }
}

TEST(ColumnSetTest, FindsColumnsByFieldIgnoringCase) {
    const ColumnSet set({column("CUSTO_DIRETO", 10), column("CUSTO_INDIRETO", 10)});
    EXPECT_EQ(set.indexOfField(QStringLiteral("custo_indireto")), 1);
    EXPECT_EQ(set.indexOfField(QStringLiteral("TOTAL")), -1);
}

TEST(ColumnSetTest, NoColumnIsNarrowerThanItsContentAndSpareRoomPaysForIt) {
    struct Case {
        ColumnSizing sizing;
        int available;
        std::vector<int> content;
        std::vector<int> expected;
        const char* why;
    };
    // In the third case the middle column needs 100 more than its 200. The first can spare 100 -
    // 90 = 10 and the last 100, together 110, so they give about 9 and 91 and end at 91 and 9. In
    // the fourth the contents need 550 of 400 pixels, so nobody can give and the total exceeds the
    // grid.
    const Case cases[] = {
        {ColumnSizing::Fixed, 0, {0, 250, 0}, {100, 250, 100}, "fixed: the column grows to its content"},
        {ColumnSizing::FitToWidth, 400, {0, 300, 0}, {50, 300, 50}, "the others give up their spare room"},
        {ColumnSizing::FitToWidth, 400, {90, 300, 0}, {91, 300, 9}, "in proportion to what they can spare"},
        {ColumnSizing::FitToWidth,
         400,
         {150, 300, 100},
         {150, 300, 100},
         "too wide together: the grid scrolls"},
        {ColumnSizing::FitToWidth, 800, {0, 300, 0}, {200, 400, 200}, "content that fits changes nothing"},
    };
    for (const Case& c : cases) {
        ColumnSet set({column("A", 100), column("B", 200), column("C", 100)});
        for (int i = 0; i < 3; ++i)
            set.setContentWidth(i, c.content[static_cast<size_t>(i)]);
        const std::vector<int> widths = set.widths(c.sizing, c.available);
        EXPECT_EQ(widths, c.expected) << c.why;
        // Holds in both sizing modes, even where the widths then add up to more than is available.
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(widths[static_cast<size_t>(i)], c.content[static_cast<size_t>(i)]) << c.why;
    }
}
