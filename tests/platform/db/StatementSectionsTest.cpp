/*
 * Checks the two ways a SELECT is taken apart: by marker lines into base, filter and ordering, and
 * by the words WHERE and ORDER BY in plain text. The marker tests also go the other way, rendering
 * the sections back to lines and replacing one section while the others stay. Both table-driven
 * suites run one test body over a list of cases, and the text in why names the case when a check
 * fails.
 */
#include "platform/db/StatementSections.h"

#include <gtest/gtest.h>

using korva::db::StatementSections;

namespace {

// Taken from the class, so the cases follow the marker text should it change.
const QString W = StatementSections::whereMarker();
const QString O = StatementSections::orderByMarker();

// lines is the input and the other three lists are the expected sections. A marker line belongs to
// the section it opens, so a section is either empty or begins with the line holding its marker.
struct SplitCase {
    const char* why;
    QStringList lines;
    QStringList base;
    QStringList filter;
    QStringList ordering;
};

class SectionsOfAStatement : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SectionsOfAStatement, SplitIntoBaseFilterAndOrderingAndRenderedBack) {
    const SplitCase& c = GetParam();
    const StatementSections sections(c.lines);
    EXPECT_EQ(sections.base(), c.base) << c.why;
    EXPECT_EQ(sections.filter(), c.filter) << c.why;
    EXPECT_EQ(sections.ordering(), c.ordering) << c.why;
    // A lone ORDER BY marker already counts as an ordering, since the section then holds one line.
    EXPECT_EQ(sections.hasOrdering(), !c.ordering.isEmpty()) << c.why;
    // Nothing is lost or moved: the sections render back to the text they came from.
    EXPECT_EQ(sections.lines(), c.lines) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Statements, SectionsOfAStatement,
    ::testing::Values(
        SplitCase{"no markers: all base", {"SELECT *", "FROM T"}, {"SELECT *", "FROM T"}, {}, {}},
        SplitCase{"empty text", {}, {}, {}, {}},
        SplitCase{"both markers, filter and ordering present",
                  {"SELECT *", "FROM T", W, "WHERE ", "  A = 1", O, "ORDER BY \"A\""},
                  {"SELECT *", "FROM T"},
                  {W, "WHERE ", "  A = 1"},
                  {O, "ORDER BY \"A\""}},
        SplitCase{"markers with nothing after them", {"SELECT *", W, O}, {"SELECT *"}, {W}, {O}},
        SplitCase{"WHERE marker only: no ordering",
                  {"SELECT *", W, "WHERE A = 1"},
                  {"SELECT *"},
                  {W, "WHERE A = 1"},
                  {}},
        SplitCase{"ORDER BY marker only: no filter",
                  {"SELECT *", O, "ORDER BY 1"},
                  {"SELECT *"},
                  {},
                  {O, "ORDER BY 1"}},
        SplitCase{"several markers: the last line holding each counts",
                  {"SELECT *", W, "WHERE A = 1", O, "ORDER BY 1", W, "WHERE B = 2", O, "ORDER BY 2"},
                  {"SELECT *", W, "WHERE A = 1", O, "ORDER BY 1"},
                  {W, "WHERE B = 2"},
                  {O, "ORDER BY 2"}},
        SplitCase{"a marker inside a longer line counts",
                  {"SELECT *", "  " + W + " x", "WHERE A = 1", "x " + O},
                  {"SELECT *"},
                  {"  " + W + " x", "WHERE A = 1"},
                  {"x " + O}},
        SplitCase{"markers on the first line count as absent",
                  {W + " " + O + " SELECT *", "FROM T"},
                  {W + " " + O + " SELECT *", "FROM T"},
                  {},
                  {}},
        SplitCase{"a WHERE marker inside the ordering section belongs to it",
                  {"SELECT *", O, "ORDER BY 1", W},
                  {"SELECT *"},
                  {},
                  {O, "ORDER BY 1", W}},
        SplitCase{"the last WHERE marker decides even when an earlier one precedes the ordering",
                  {"SELECT *", W, "WHERE A = 1", O, "ORDER BY 1", W},
                  {"SELECT *", W, "WHERE A = 1"},
                  {},
                  {O, "ORDER BY 1", W}}));

TEST(StatementSections, ReplacingASectionLeavesTheOthers) {
    StatementSections sections({"SELECT *", "FROM T", W, "WHERE A = 1", O, "ORDER BY 1"});
    // The new lines replace the whole section, marker included, so the caller has to pass the
    // marker again. Without it the rendered text could not be split back into the same sections.
    sections.setFilter({W, "WHERE B = 2"});
    EXPECT_EQ(sections.lines(), (QStringList{"SELECT *", "FROM T", W, "WHERE B = 2", O, "ORDER BY 1"}));
    sections.setOrdering({O, "ORDER BY \"B\" DESC"});
    EXPECT_EQ(sections.lines(),
              (QStringList{"SELECT *", "FROM T", W, "WHERE B = 2", O, "ORDER BY \"B\" DESC"}));
    // An empty list removes the section together with its marker line.
    sections.setFilter({});
    EXPECT_EQ(sections.lines(), (QStringList{"SELECT *", "FROM T", O, "ORDER BY \"B\" DESC"}));

    // A section added to a text without markers goes after the base, the filter before the ordering.
    StatementSections plain({"SELECT *", "FROM T"});
    // The ordering is set first on purpose: the rendered order must come from the kind of section,
    // not from the order of the calls.
    plain.setOrdering({O, "ORDER BY 1"});
    plain.setFilter({W, "WHERE A = 1"});
    EXPECT_EQ(plain.lines(), (QStringList{"SELECT *", "FROM T", W, "WHERE A = 1", O, "ORDER BY 1"}));
    // Split again, the rendered text gives back the sections that were set.
    const StatementSections again(plain.lines());
    EXPECT_EQ(again.base(), (QStringList{"SELECT *", "FROM T"}));
    EXPECT_EQ(again.filter(), (QStringList{W, "WHERE A = 1"}));
    EXPECT_EQ(again.ordering(), (QStringList{O, "ORDER BY 1"}));
}

// head is the text before the first WHERE, or before the first ORDER BY if there is no WHERE. The
// keywords themselves appear in neither where nor ordering.
struct KeywordCase {
    const char* why;
    const char* text;
    const char* head;
    const char* where;
    const char* ordering;
};

class KeywordsOfAStatement : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordsOfAStatement, CutAtTheFirstWhereAndOrderBy) {
    const KeywordCase& c = GetParam();
    const StatementSections::Keywords cut = StatementSections::atKeywords(QString::fromUtf8(c.text));
    EXPECT_EQ(cut.head, QString::fromUtf8(c.head)) << c.why;
    EXPECT_EQ(cut.where, QString::fromUtf8(c.where)) << c.why;
    EXPECT_EQ(cut.ordering, QString::fromUtf8(c.ordering)) << c.why;
}

// The character after WHERE goes with the keyword, whatever it is: NOWHERE_X leaves "SELECT NO" as
// head and a where part that starts at X, the underscore gone. Case does not matter. The final
// line break is dropped from a where or ordering part but stays in a head that runs to the end,
// while the space before ORDER BY stays in "A = 1 ".
INSTANTIATE_TEST_SUITE_P(
    Statements, KeywordsOfAStatement,
    ::testing::Values(
        KeywordCase{"neither keyword", "SELECT A FROM T\n", "SELECT A FROM T\n", "", ""},
        KeywordCase{"where only", "SELECT A FROM T WHERE A = 1\n", "SELECT A FROM T ", "A = 1", ""},
        KeywordCase{"order by only", "SELECT A FROM T ORDER BY A\n", "SELECT A FROM T ", "", "A"},
        KeywordCase{"both", "SELECT A FROM T where A = 1 order by A DESC\n", "SELECT A FROM T ", "A = 1 ",
                    "A DESC"},
        KeywordCase{"inside a longer word, and only the first of each",
                    "SELECT NOWHERE_X FROM T WHERE B = 1 ORDER BY A ORDER BY B\n", "SELECT NO",
                    "X FROM T WHERE B = 1 ", "A ORDER BY B"},
        KeywordCase{"order by before where: the head runs to the where, the where part is empty",
                    "SELECT A FROM T ORDER BY A, WHEREVER\n", "SELECT A FROM T ORDER BY A, ", "",
                    "A, WHEREVER"}));

} // namespace
