// The composers of the filter builder and the lookup dialogs, driven without a window.
#include "platform/db/DatabaseError.h"
#include "platform/db/FormatSettings.h"
#include "search/ReportCellColours.h"
#include "search/ReportColumns.h"
#include "statements/FilterComposer.h"
#include "statements/LookupStatement.h"
#include "statements/SortToggle.h"

#include <gtest/gtest.h>

using korva::db::FieldKind;
using korva::search::CaseOption;
using korva::search::FilterComposer;
using korva::search::FilterCriterion;
using korva::search::LookupStatement;
using korva::search::ReportColumns;
using korva::search::SortToggle;

namespace {

// Checks SQL-building code by exact result: fixed inputs go in, and the returned text or lines are
// compared character by character, so spacing and quoting count. The filter tests share one const
// composer whose three columns cover the text, number and date kinds. Its reading of dates also
// depends on the process-wide FormatSettings, which the fixture sets before a test and reloads
// after it. The lookup, sort and report tests call static functions or build their own objects, so
// they need no fixture.
const FilterComposer Composer({{QStringLiteral("NOME"), FieldKind::Text},
                               {QStringLiteral("VALOR"), FieldKind::Number},
                               {QStringLiteral("DATA"), FieldKind::DateTime}});

// Tests that compose date criteria must use this fixture: the composer reads typed dates through
// the shared FormatSettings, and the workstation's own settings would otherwise decide which cases
// pass.
class FilterComposerTest : public ::testing::Test {
protected:
    // Day first with '/' is what the date cases below are written in; 05/03/2024 has to mean the
    // fifth of March on every machine.
    void SetUp() override {
        korva::db::FormatSettings::instance().setDateSeparator(QLatin1Char('/'));
        korva::db::FormatSettings::instance().setShortDatePattern(QStringLiteral("dd/MM/yyyy"));
    }
    // Also undoes what a test body changed itself, such as the '.' separator set at the end of the
    // date test. GoogleTest runs it even when an ASSERT has ended the body early.
    void TearDown() override { korva::db::FormatSettings::instance().loadFromSystem(); }
};

} // namespace

// Each row becomes a single criterion, so the composed section is three lines: the marker, "WHERE
// " and the condition. The condition starts with two spaces, where later rows carry their
// connector.
TEST_F(FilterComposerTest, EachOperatorAndFieldKindWritesItsLine) {
    struct Case {
        const char* campo;
        const char* operador;
        const char* valor1;
        const char* valor2;
        const char* line;
    };
    // The rows fix how a value is treated by column kind. Text is trimmed and quoted, with inner
    // quotes doubled: O'Brien becomes 'O''Brien'. Numbers go in bare and keep their sign, as in
    // +3. Dates are wrapped in TO_DATE. DENTRO splits at commas and trims each item, so "a, b ,c"
    // gives three literals. NULO ignores both values and leaves a space after NULL.
    const Case cases[] = {
        {"NOME", "CONTENDO", " ab ", "", "  \"NOME\" LIKE '%ab%'"},
        {"NOME", "INICIADO", "ab", "", "  \"NOME\" LIKE 'ab%'"},
        {"NOME", "FINALIZADO", "ab", "", "  \"NOME\" LIKE '%ab'"},
        {"NOME", "IGUAL", "O'Brien", "", "  \"NOME\" = 'O''Brien'"},
        {"NOME", "DIFERENTE", "x", "", "  \"NOME\" <> 'x'"},
        {"NOME", "DENTRO", "a, b ,c", "", "  \"NOME\" IN ('a','b','c')"},
        {"NOME", "NULO", "ignored", "ignored", "  \"NOME\" IS NULL "},
        {"VALOR", "MAIOR", "10", "", "  \"VALOR\" > 10"},
        {"VALOR", "MAIOR IGUAL", "-1.5", "", "  \"VALOR\" >= -1.5"},
        {"VALOR", "MENOR", "+3", "", "  \"VALOR\" < +3"},
        {"VALOR", "MENOR IGUAL", "0", "", "  \"VALOR\" <= 0"},
        {"VALOR", "ENTRE", "1", "2", "  \"VALOR\" BETWEEN 1 AND 2"},
        {"VALOR", "DENTRO", "1,2, 3", "", "  \"VALOR\" IN (1,2,3)"},
        {"DATA", "ENTRE", "01/02/2024", "29/02/2024",
         "  \"DATA\" BETWEEN TO_DATE('01/02/2024', 'DD-MM-YYYY') AND TO_DATE('29/02/2024', 'DD-MM-YYYY')"},
        {"DATA", "IGUAL", "05/03/2024", "", "  \"DATA\" = TO_DATE('05/03/2024', 'DD-MM-YYYY')"},
    };
    for (const Case& c : cases) {
        // The connector E is given on purpose although this is the first row: it must not show up
        // in the line.
        const auto result = Composer.filterSection(
            {{QStringLiteral("E"), QString::fromUtf8(c.campo), QString::fromUtf8(c.operador),
              QString::fromUtf8(c.valor1), QString::fromUtf8(c.valor2)}});
        // Fatal, because the lines of a refused criterion are empty and comparing them would only
        // repeat the failure.
        ASSERT_EQ(result.outcome, FilterComposer::Outcome::Composed) << c.operador;
        EXPECT_EQ(result.lines, (QStringList{"/* Clausula WHERE */", "WHERE ", QString::fromUtf8(c.line)}))
            << c.operador;
    }
    // The table above uses twelve different operators, so a thirteenth name fails here until the
    // count is raised, a reminder to give it a row too.
    EXPECT_EQ(FilterComposer::operatorNames().size(), 12);
    // sort() orders by character code, so comparing a sorted copy with the original proves that
    // the names are already handed out in that order.
    QStringList sorted = FilterComposer::operatorNames();
    sorted.sort();
    EXPECT_EQ(sorted, FilterComposer::operatorNames());
}

TEST_F(FilterComposerTest, ConnectorsJoinTheLinesAfterTheFirst) {
    // Three connector rules in one call: the OU of the first row is dropped, the second OU becomes
    // OR, and "E " with a trailing space is still read as E and becomes AND.
    const auto result = Composer.filterSection({{"OU", "NOME", "IGUAL", "a", ""},
                                                {"OU", "VALOR", "IGUAL", "1", ""},
                                                {"E ", "NOME", "NULO", "", ""}});
    ASSERT_EQ(result.outcome, FilterComposer::Outcome::Composed);
    // mid(2) skips the marker and the "WHERE " line, leaving one line for each criterion.
    EXPECT_EQ(result.lines.mid(2),
              (QStringList{"  \"NOME\" = 'a'", "OR  \"VALOR\" = 1", "AND  \"NOME\" IS NULL "}));
    // Without criteria not even the marker is written, so a statement put together from the result
    // has no dangling WHERE.
    EXPECT_TRUE(Composer.filterSection({}).lines.isEmpty());
}

TEST_F(FilterComposerTest, RefusalsNeverReachTheStatement) {
    struct Case {
        FilterCriterion criterion;
        FilterComposer::Outcome outcome;
        const char* why;
    };
    using O = FilterComposer::Outcome;
    // Number values are written without quotes, so anything but a number has to be refused rather
    // than escaped. The column's kind decides the outcome: CONTENDO gives InvalidCriterion on
    // VALOR but InvalidDate on DATA. Column and operator names must match known ones, since the
    // column name becomes part of the statement.
    const Case cases[] = {
        {{"", "VALOR", "IGUAL", "1 OR 1=1", ""}, O::InvalidCriterion, "a number column takes only numbers"},
        {{"", "VALOR", "DENTRO", "1,2) OR (1=1", ""}, O::InvalidCriterion, "each item of a list is checked"},
        {{"", "VALOR", "CONTENDO", "1", ""}, O::InvalidCriterion, "a pattern is no number"},
        {{"", "NOME\" OR 1=1 --", "IGUAL", "a", ""}, O::InvalidCriterion, "a column not in the list"},
        {{"", "NOME", "LIKE", "a", ""}, O::InvalidCriterion, "an operator not in the list"},
        {{"", "DATA", "IGUAL", "31/02/2024", ""}, O::InvalidDate, "no such day"},
        {{"", "DATA", "CONTENDO", "01/02/2024", ""}, O::InvalidDate, "a pattern on a date column"},
        {{"", "DATA", "ENTRE", "01/02/2024", "x"}, O::InvalidDate, "the second value is a date too"},
    };
    for (const Case& c : cases) {
        const auto result = Composer.filterSection({c.criterion});
        EXPECT_EQ(result.outcome, c.outcome) << c.why;
        // A refusal returns no lines at all, so a caller cannot pick up a half-built section.
        EXPECT_TRUE(result.lines.isEmpty()) << c.why;
    }
    // A wrong connector on a later row, and an invalid date after an invalid number: the date wins,
    // since it ends the whole operation.
    EXPECT_EQ(
        Composer.filterSection({{"", "NOME", "IGUAL", "a", ""}, {"X", "NOME", "IGUAL", "b", ""}}).outcome,
        O::InvalidCriterion);
    // The bad number comes first in row order and still loses to the date, so the composer may not
    // stop at the first invalid criterion it meets.
    EXPECT_EQ(
        Composer.filterSection({{"", "VALOR", "IGUAL", "x", ""}, {"E", "DATA", "IGUAL", "x", ""}}).outcome,
        O::InvalidDate);
}

// A date value as users type it: one or two digits for day and month, four for the year; the
// statement only ever holds the date converted, and what is no date ends the operation.
TEST_F(FilterComposerTest, DateValuesAsUsersTypeThem) {
    struct Case {
        const char* typed;
        const char* written; //!< the date in the literal; nullptr: refused as no date
    };
    // Blanks around the whole value are trimmed, but one inside, as in "5 /3/2024", is refused.
    // Digits are counted, not only converted: 005 and 02024 fail although their numbers would fit,
    // while 0999 passes as a four-digit year. The calendar is checked as well: 29/2 exists in 2024
    // but not in 2023.
    const Case cases[] = {
        {"5/3/2024", "05/03/2024"},  {"05/03/2024", "05/03/2024"},  {"5/03/2024", "05/03/2024"},
        {"05/3/2024", "05/03/2024"}, {" 9/12/2024 ", "09/12/2024"}, {"29/2/2024", "29/02/2024"},
        {"1/1/0999", "01/01/0999"},  {"31/2/2024", nullptr},        {"29/2/2023", nullptr},
        {"0/3/2024", nullptr},       {"5/13/2024", nullptr},        {"32/1/2024", nullptr},
        {"5/3/24", nullptr},         {"5/3/02024", nullptr},        {"005/3/2024", nullptr},
        {"5-3-2024", nullptr},       {"5/3/2024x", nullptr},        {"5/3/2024' OR '1'='1", nullptr},
        {"+5/3/2024", nullptr},      {"5 /3/2024", nullptr},        {"", nullptr},
        {"2024-03-05", nullptr},
    };
    for (const Case& c : cases) {
        const auto result = Composer.filterSection({{"", "DATA", "IGUAL", QString::fromUtf8(c.typed), ""}});
        // Refused values leave the loop body here; last() further down needs a list that is not
        // empty.
        if (c.written == nullptr) {
            EXPECT_EQ(result.outcome, FilterComposer::Outcome::InvalidDate) << c.typed;
            EXPECT_TRUE(result.lines.isEmpty()) << c.typed;
            continue;
        }
        ASSERT_EQ(result.outcome, FilterComposer::Outcome::Composed) << c.typed;
        // The condition is the last of the three lines. The literal holds the padded date and not
        // the typed text: 5/3/2024 arrives as 05/03/2024.
        EXPECT_EQ(
            result.lines.last(),
            QStringLiteral("  \"DATA\" = TO_DATE('%1', 'DD-MM-YYYY')").arg(QString::fromUtf8(c.written)))
            << c.typed;
    }
    // Both values of ENTRE and every item of DENTRO are read the same way.
    const auto between = Composer.filterSection({{"", "DATA", "ENTRE", "1/2/2024", "9/2/2024"}});
    // Guards the last() that follows, which may not be called on the empty list of a refusal.
    ASSERT_EQ(between.outcome, FilterComposer::Outcome::Composed);
    EXPECT_EQ(between.lines.last(), QStringLiteral("  \"DATA\" BETWEEN TO_DATE('01/02/2024', 'DD-MM-YYYY') "
                                                   "AND TO_DATE('09/02/2024', 'DD-MM-YYYY')"));
    const auto in = Composer.filterSection({{"", "DATA", "DENTRO", "1/2/2024, 10/2/2024", ""}});
    ASSERT_EQ(in.outcome, FilterComposer::Outcome::Composed);
    // The blank typed after the comma is gone, and the two TO_DATE calls are joined by a bare
    // comma.
    EXPECT_EQ(in.lines.last(), QStringLiteral("  \"DATA\" IN (TO_DATE('01/02/2024', 'DD-MM-YYYY'),"
                                              "TO_DATE('10/02/2024', 'DD-MM-YYYY'))"));
    // The workstation's separator stands for '/'.
    korva::db::FormatSettings::instance().setDateSeparator(QLatin1Char('.'));
    EXPECT_EQ(Composer.filterSection({{"", "DATA", "IGUAL", "5.3.2024", ""}}).outcome,
              FilterComposer::Outcome::Composed);
    // The separator replaces '/' and is not accepted beside it: the same text that composed in the
    // table above is now no date.
    EXPECT_EQ(Composer.filterSection({{"", "DATA", "IGUAL", "5/3/2024", ""}}).outcome,
              FilterComposer::Outcome::InvalidDate);
}

// The markers are what lets a filter be replaced: split() drops the lines from the WHERE marker up
// to the ORDER BY marker and returns what stands before and after them.
TEST_F(FilterComposerTest, SplitReplacesTheFilterSectionAndKeepsTheOrdering) {
    struct Case {
        QStringList lines;
        QStringList base;
        QStringList ordering;
        const char* why;
    };
    // The ordering part keeps its own marker, so it can be appended again and found by the next
    // split. Without markers the whole text is base, including a WHERE or ORDER BY of its own. In
    // the last case the ordering starts at index 1 and takes everything after it, the later WHERE
    // marker too.
    const Case cases[] = {
        {{"SELECT *", "FROM T", "/* Clausula WHERE */", "WHERE ", "  \"A\" = 1", "/* Clausula ORDER BY */",
          "ORDER BY \"A\""},
         {"SELECT *", "FROM T"},
         {"/* Clausula ORDER BY */", "ORDER BY \"A\""},
         "both markers"},
        {{"SELECT *", "FROM T", "/* Clausula WHERE */"}, {"SELECT *", "FROM T"}, {}, "WHERE marker only"},
        {{"SELECT * FROM T WHERE A = 1 ORDER BY A"},
         {"SELECT * FROM T WHERE A = 1 ORDER BY A"},
         {},
         "no marker"},
        {{"/* Clausula WHERE */ SELECT *", "FROM T"},
         {"/* Clausula WHERE */ SELECT *", "FROM T"},
         {},
         "a marker on the first line counts as absent"},
        {{"SELECT *", "/* Clausula ORDER BY */", "ORDER BY 1", "/* Clausula WHERE */"},
         {"SELECT *"},
         {"/* Clausula ORDER BY */", "ORDER BY 1", "/* Clausula WHERE */"},
         "a WHERE marker after the ordering goes with it"},
    };
    for (const Case& c : cases) {
        const auto split = FilterComposer::split(c.lines);
        EXPECT_EQ(split.base, c.base) << c.why;
        EXPECT_EQ(split.ordering, c.ordering) << c.why;
    }
    // The flag says whether a WHERE already stands, which decides between AND and WHERE. Since 1 =
    // 0 is false for every row, the statement can be tried out without bringing back data.
    EXPECT_EQ(FilterComposer::checkLines({"S"}, true), (QStringList{"S", "AND 1 = 0"}));
    EXPECT_EQ(FilterComposer::checkLines({"S"}, false), (QStringList{"S", "WHERE 1 = 0"}));
}

TEST(LookupStatementTest, PredicadoWritesEveryOperatorAsALiteral) {
    struct Case {
        const char* operador;
        const char* valor;
        const char* predicate;
    };
    // Values are always quoted here, even 1, because this function is not told the column's kind.
    // In the <> row the value has four quotes; doubled they are eight, and the two delimiters make
    // ten. An empty value under Contendo leaves '%%'. Each predicate ends with a space.
    const Case cases[] = {
        {"Contendo", "  ab ", "LIKE '%ab%' "},
        {"Iniciado", "a'b", "LIKE 'a''b%' "},
        {"Finalizado", "x%_", "LIKE '%x%_' "},
        {"=", "1", "= '1' "},
        {"<", "b", "< 'b' "},
        {"<=", "b", "<= 'b' "},
        {">", "b", "> 'b' "},
        {">=", "b", ">= 'b' "},
        {"<>", "' OR ''='", "<> ''' OR ''''=''' "},
        {"Contendo", "", "LIKE '%%' "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookupStatement::Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor)),
                  QString::fromUtf8(c.predicate))
            << c.operador;
    // The operator is matched exactly, case included: Contendo is known and contendo is not.
    // Unlike FilterComposer, which returns an outcome, this function throws, so callers have to
    // expect a DataSetError.
    EXPECT_THROW(LookupStatement::Predicado(QStringLiteral("contendo"), QStringLiteral("a")),
                 korva::db::DataSetError);
    EXPECT_THROW(LookupStatement::Predicado(QStringLiteral("= 1 OR"), QStringLiteral("a")),
                 korva::db::DataSetError);
}

TEST(LookupStatementTest, CaseOptionsChooseValueAndColumnExpression) {
    // The case option has to change both sides. Upper() on the column alone would never match a
    // value left as 'aB%'.
    EXPECT_EQ(LookupStatement::whereLine("NOME", "Iniciado", "aB", CaseOption::Maiusculas),
              "WHERE Upper(\"NOME\") LIKE 'AB%' ");
    EXPECT_EQ(LookupStatement::whereLine("NOME", "Iniciado", "aB", CaseOption::Minusculas),
              "WHERE Lower(\"NOME\") LIKE 'ab%' ");
    // Identico leaves column and value as they are. A quote inside the column name is doubled, so
    // the name stays one identifier.
    EXPECT_EQ(LookupStatement::whereLine("NO\"ME", "=", "aB", CaseOption::Identico),
              "WHERE \"NO\"\"ME\" = 'aB' ");
}

TEST(LookupStatementTest, WrappingSearchAndOrderReplaceOnlyTheirSections) {
    // The field name is trimmed and quoted, and its ORDER BY line comes on top of the five lines
    // of plain wrapping. The inner statement stands in parentheses, so a WHERE of its own does not
    // collide with the one added outside.
    const QStringList five = LookupStatement::wrapped("SELECT A FROM T", " NOME ");
    EXPECT_EQ(five, (QStringList{"SELECT * FROM (", "SELECT A FROM T", ")", "/* Clausula WHERE */",
                                 "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    // With no field given both markers are still written, which gives later searches and title
    // clicks their place.
    EXPECT_EQ(LookupStatement::wrapped("S").size(), 5);
    EXPECT_EQ(
        LookupStatement::reportWrapped("S"),
        (QStringList{"SELECT T.*  FROM (", "S", ") T ", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));

    // The search line goes between the two markers. mid(3) passes over the three wrapping lines.
    const QStringList searched = LookupStatement::withSearch(five, "WHERE 1");
    EXPECT_EQ(searched.mid(3), (QStringList{"/* Clausula WHERE */", "WHERE 1", "/* Clausula ORDER BY */",
                                            "ORDER BY \"NOME\""}));
    // A second search replaces the first; the ordering stays.
    const QStringList again = LookupStatement::withSearch(searched, "WHERE 2");
    EXPECT_EQ(again.mid(3), (QStringList{"/* Clausula WHERE */", "WHERE 2", "/* Clausula ORDER BY */",
                                         "ORDER BY \"NOME\""}));
    // A title click replaces the ordering, ascending every time; the search stays.
    const QStringList ordered = LookupStatement::withOrder(LookupStatement::withOrder(again, "B"), "B");
    EXPECT_EQ(ordered.mid(3),
              (QStringList{"/* Clausula WHERE */", "WHERE 2", "/* Clausula ORDER BY */", "ORDER BY \"B\""}));
}

TEST(LookupStatementTest, StateLineAndActiveField) {
    // The two flags ask for active and inactive rows. The line starts with AND, so it only fits
    // behind an existing condition.
    EXPECT_EQ(LookupStatement::stateLine("ATIVO", true, false), QString(" AND \"ATIVO\" = 1 "));
    EXPECT_EQ(LookupStatement::stateLine("ATIVO", false, true), QString(" AND \"ATIVO\" = 0 "));
    // Both states wanted means no restriction: an empty line, which is still a value. With neither
    // wanted the result has no value at all, and callers must tell the two apart.
    EXPECT_EQ(LookupStatement::stateLine("ATIVO", true, true), QString());
    EXPECT_FALSE(LookupStatement::stateLine("ATIVO", false, false).has_value());
    // The statement is searched for the letters without regard to case or word limits: "inativos"
    // is enough to yield ATIVO. A field named by the caller wins over the search, as the FLAG line
    // shows.
    EXPECT_EQ(LookupStatement::activeField("", "select inativos from t"), "ATIVO");
    EXPECT_EQ(LookupStatement::activeField("", "select a from t"), "");
    EXPECT_EQ(LookupStatement::activeField("FLAG", "select ativo from t"), "FLAG");
}

TEST(SortToggleTest, ClicksAlternateOnOneTitleAndStartAscendingOnAnother) {
    QString text = QStringLiteral("SELECT A, B FROM T\nWHERE A LIKE :WordSearch\n");
    // sorted() returns its text without the final line break, so the test puts one back before
    // each further click. The text is the only thing passed from click to click; the direction is
    // worked out from it.
    text = SortToggle::sorted(text, "A") + QLatin1Char('\n');
    // The whole text is compared once: the line break before WHERE stays, the keyword comes back
    // in lower case, and the ordering is added on the same line.
    EXPECT_EQ(text, "SELECT A, B FROM T\n where A LIKE :WordSearch order by \"A\" ASC /* ORDER ASC */\n");
    text = SortToggle::sorted(text, "A") + QLatin1Char('\n');
    EXPECT_TRUE(text.endsWith(" order by \"A\" DESC /* ORDER DESC */\n")) << text.toStdString();
    text = SortToggle::sorted(text, "A") + QLatin1Char('\n');
    EXPECT_TRUE(text.endsWith(" order by \"A\" ASC /* ORDER ASC */\n")) << text.toStdString();
    // Three clicks leave one ordering, so each click replaces the last instead of adding to it.
    EXPECT_EQ(text.count(QStringLiteral("order by")), 1);
    // The last click on A gave ASC, so simply flipping the direction would give DESC now. ASC
    // shows that the column is compared too.
    text = SortToggle::sorted(text, "B") + QLatin1Char('\n');
    EXPECT_TRUE(text.endsWith(" order by \"B\" ASC /* ORDER ASC */\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(" where A LIKE :WordSearch order by")) << text.toStdString();
    // No WHERE at all, and a caller's own ordering by the clicked column: that is ascending already.
    EXPECT_EQ(SortToggle::sorted("SELECT A FROM T\n", "A"),
              "SELECT A FROM T\n order by \"A\" ASC /* ORDER ASC */");
    EXPECT_EQ(SortToggle::sorted("SELECT A FROM T ORDER BY \"A\"\n", "A"),
              "SELECT A FROM T  order by \"A\" DESC /* ORDER DESC */");
}

TEST(ReportColumnsTest, LayoutOfSingleAndMultipleSelection) {
    // Single mode: data columns from grid column 1; the flag column is hidden and not searchable.
    const ReportColumns single({"CODIGO", "NOME", "CIDADE", "ATIVO"}, "ATIVO", false);
    ASSERT_TRUE(single.ok());
    EXPECT_EQ(single.fieldList(), (QStringList{"CODIGO", "NOME", "CIDADE"}));
    EXPECT_EQ(single.columnField(1), "CODIGO");
    // The flag field answers at grid column 10, not at column 4 straight after the three
    // searchable fields; column 4 is hidden.
    EXPECT_EQ(single.columnField(10), "ATIVO");
    // Column 0 is the place of SEL, which only multiple selection has.
    EXPECT_TRUE(single.isColumnHidden(0));
    EXPECT_FALSE(single.isColumnHidden(3));
    EXPECT_TRUE(single.isColumnHidden(4));
    EXPECT_TRUE(single.autoWidth()) << "three searchable columns share the width";
    // A fourth searchable column is enough to end the shared width.
    EXPECT_FALSE(ReportColumns({"A", "B", "C", "D"}, "", false).autoWidth());

    // Multiple selection: SEL in column 0 and still counted when the width is chosen.
    const ReportColumns multiple({"SEL", "A", "B", "C"}, "", true);
    // SEL is left out of the searchable fields, so A, B and C still sit in grid columns 1 to 3 and
    // column 4 is the first hidden one.
    EXPECT_EQ(multiple.fieldList(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(multiple.columnField(0), "SEL");
    EXPECT_FALSE(multiple.isColumnHidden(0));
    EXPECT_FALSE(multiple.isColumnHidden(3));
    EXPECT_TRUE(multiple.isColumnHidden(4));
    EXPECT_FALSE(multiple.autoWidth());

    // Single selection takes at most ten fields. Multiple selection takes eleven, the extra one
    // being column 0, so the same eleven names fail in one mode and pass in the other, and a
    // twelfth fails in both.
    QStringList eleven;
    for (int i = 0; i < 11; ++i)
        eleven << QStringLiteral("C%1").arg(i);
    EXPECT_FALSE(ReportColumns(eleven, "", false).ok());
    EXPECT_TRUE(ReportColumns(eleven, "", true).ok());
    eleven << QStringLiteral("X");
    EXPECT_FALSE(ReportColumns(eleven, "", true).ok());
}

TEST(ReportCellColoursTest, SelectedRowInactiveRowsAndOtherRows) {
    using korva::search::ReportCellColours;
    struct Case {
        bool selected;
        bool statePanel;
        const char* flag;
        QColor text;
        QColor background;
    };
    // Selection is decided first: a selected row is white on blue even when its flag is "0". An
    // empty flag counts as inactive, like "0", and without the state panel the flag is ignored.
    // QColor() is an invalid colour, meaning the row asks for no background of its own.
    const Case cases[] = {
        {true, true, "0", Qt::white, QColor(10, 36, 106)},
        {false, true, "0", Qt::red, QColor()},
        {false, true, "", Qt::red, QColor()},
        {false, true, "1", Qt::black, QColor()},
        {false, false, "0", Qt::black, QColor()},
    };
    for (const Case& c : cases) {
        const auto colours = ReportCellColours::of(c.selected, c.statePanel, QString::fromLatin1(c.flag));
        EXPECT_EQ(colours.text, c.text) << c.selected << c.statePanel << c.flag;
        EXPECT_EQ(colours.background, c.background) << c.selected << c.statePanel << c.flag;
    }
}
