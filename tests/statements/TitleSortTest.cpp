/*
 * Checks how a click on a column title rewrites the ordering of a statement held as a list of
 * lines. The text is cut after its last ORDER BY marker and the new ordering line is put there; a
 * text without that marker gets one at the end. A rule decides when a WHERE marker is added as
 * well. The current direction is read back from the same marked part, so a second click can toggle
 * what the first one wrote.
 */
#include "statements/TitleSort.h"

#include <gtest/gtest.h>

namespace korva::grid {
namespace {

using Rule = TitleSort::WhereRule;

struct Case {
    const char* name;
    QStringList lines;
    Rule rule;
    QStringList expected;
};

// The markers are ordinary SQL comments that the rewriting looks for, so these literals must match
// its own text exactly.
const QString W = QStringLiteral("/* Clausula WHERE */");
const QString O = QStringLiteral("/* Clausula ORDER BY */");
const QString Select = QStringLiteral("SELECT * FROM T");
const QString Line = QStringLiteral("ORDER BY \"NOME\"");

class TitleSortCases : public ::testing::TestWithParam<Case> {};

TEST_P(TitleSortCases, ReplacesOnlyTheOrderingPart) {
    const Case& c = GetParam();
    EXPECT_EQ(TitleSort::rewrite(c.lines, Line, c.rule), c.expected);
}

// Under WhenTextHasNone a WHERE marker is added only if the text lacks one. WhenNoOrderByMarker
// looks at the other marker instead: {Select, W} gains a second W, while {Select, O, ...} gains
// none. In LastOrderByMarkerWins the cut falls at the second O, so "X" stays and only "Y" is
// replaced.
INSTANTIATE_TEST_SUITE_P(
    Statements, TitleSortCases,
    ::testing::Values(
        Case{"BothMarkers", {Select, W, O, "ORDER BY ID DESC"}, Rule::WhenTextHasNone, {Select, W, O, Line}},
        Case{"NoMarkersGainsBoth", {Select}, Rule::WhenTextHasNone, {Select, W, O, Line}},
        Case{"WhereMarkerWithConditionsKept",
             {Select, W, "AND X = 1", O, "ORDER BY ID"},
             Rule::WhenTextHasNone,
             {Select, W, "AND X = 1", O, Line}},
        Case{"OrderByMarkerOnTheFirstLineIsNotTheOrderingPart",
             {O + " " + Select},
             Rule::WhenTextHasNone,
             {O + " " + Select, W, O, Line}},
        Case{"LastOrderByMarkerWins",
             {Select, W, O, "X", O, "Y"},
             Rule::WhenTextHasNone,
             {Select, W, O, "X", O, Line}},
        Case{"OwnOrderByWithoutMarkerIsKept",
             {Select, "ORDER BY ID"},
             Rule::WhenTextHasNone,
             {Select, "ORDER BY ID", W, O, Line}},
        Case{"DetailAppendsWhereWithoutOrderByMarker",
             {Select, W},
             Rule::WhenNoOrderByMarker,
             {Select, W, W, O, Line}},
        Case{"DetailKeepsWhereMarkerAbsentWhenOrderByMarkerFound",
             {Select, O, "ORDER BY ID"},
             Rule::WhenNoOrderByMarker,
             {Select, O, Line}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

// The first pass gives Select, W, O and the line for "A". The second finds that O and replaces
// only the line after it, so repeated clicks do not make the text grow.
TEST(TitleSort, RewritingTwiceLeavesOneOrderingPart) {
    const QStringList once = TitleSort::rewrite({Select}, TitleSort::orderByLine("A"), Rule::WhenTextHasNone);
    const QStringList twice = TitleSort::rewrite(once, TitleSort::orderByLine("B"), Rule::WhenTextHasNone);
    EXPECT_EQ(twice, (QStringList{Select, W, O, "ORDER BY \"B\""}));
}

TEST(TitleSort, FieldNamesAreQuotedIdentifiersAndDirectionsToggle) {
    // A quote inside the field name is doubled, as SQL requires in a quoted identifier. Without a
    // direction the line ends right after the name.
    EXPECT_EQ(TitleSort::orderByLine(QStringLiteral("Razão \"Social\"")),
              QStringLiteral("ORDER BY \"Razão \"\"Social\"\"\""));
    EXPECT_EQ(TitleSort::orderByLine(QStringLiteral("ID"), QStringLiteral("DESC")),
              QStringLiteral("ORDER BY \"ID\" DESC"));
    // True stands for ascending, so it toggles to DESC. Descending and no known direction both
    // give ASC, which makes the first click on a column sort upwards.
    EXPECT_EQ(TitleSort::toggledDirection(true), QStringLiteral("DESC"));
    EXPECT_EQ(TitleSort::toggledDirection(false), QStringLiteral("ASC"));
    EXPECT_EQ(TitleSort::toggledDirection(std::nullopt), QStringLiteral("ASC"));
}

TEST(TitleSort, TheCurrentDirectionIsTheOrderingPartsOwn) {
    // Builds the text as a title click would leave it, with the markers and a quoted field name.
    const auto sorted = [](const char* field, const char* direction) {
        return TitleSort::rewrite({Select},
                                  TitleSort::orderByLine(QLatin1String(field), QLatin1String(direction)),
                                  Rule::WhenTextHasNone);
    };
    EXPECT_EQ(TitleSort::currentDirection(sorted("NOME", "ASC"), QStringLiteral("NOME")), true);
    EXPECT_EQ(TitleSort::currentDirection(sorted("NOME", "DESC"), QStringLiteral("NOME")), false);
    EXPECT_EQ(TitleSort::currentDirection(sorted("ID", "DESC"), QStringLiteral("NOME")), std::nullopt)
        << "ordered by another field";
    // The marker is present but ID is not quoted, so the line is not taken for one written by
    // orderByLine. The next case is the reverse: a quoted field without the marker.
    EXPECT_EQ(TitleSort::currentDirection({Select, W, O, "ORDER BY ID DESC"}, QStringLiteral("ID")),
              std::nullopt)
        << "an ordering part that no title click wrote";
    EXPECT_EQ(TitleSort::currentDirection({Select, "ORDER BY \"NOME\" DESC"}, QStringLiteral("NOME")),
              std::nullopt)
        << "no ordering part";
}

TEST(TitleSort, BothDialectsAreRewrittenAndColumnKindsKept) {
    // Each dialect's text carries its own suffix, so a rewrite that mixed the two up or handled
    // only one would show in the lines below.
    const db::Statement statement({Select + " -- oracle"}, {Select + " -- sqlite"},
                                  {{QStringLiteral("NOME"), db::FieldKind::Text}});
    const db::Statement sorted = TitleSort::rewrite(statement, Line, Rule::WhenTextHasNone);
    EXPECT_EQ(sorted.lines(db::Dialect::Oracle), (QStringList{Select + " -- oracle", W, O, Line}));
    EXPECT_EQ(sorted.lines(db::Dialect::SQLite), (QStringList{Select + " -- sqlite", W, O, Line}));
    // A new ordering leaves the result columns as they were, so their declared kinds must survive
    // the rewrite.
    EXPECT_EQ(sorted.columnKinds(), statement.columnKinds());
}

} // namespace
} // namespace korva::grid
