/*
 * Checks how SQL text is scanned for parameters, cut into statements and quoted, and how numbers
 * are laid out for display. The scanning and quoting tests feed text in and compare what comes
 * out, with no database behind them. Number display also depends on the shared FormatSettings
 * instance, so its fixture sets the separators before a test and reloads them from the system
 * afterwards.
 */
#include "platform/db/SqlText.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/SqlQuoting.h"

#include <gtest/gtest.h>

using korva::db::DisplayFormat;
using korva::db::FormatSettings;
using korva::db::SqlQuoting;
using korva::db::SqlText;

TEST(SqlText, ParametersSkipLiteralsCommentsAndTimeMasks) {
    // The time mask, the quoted name, both comment forms, the :: cast and the literal with a
    // doubled quote hold colons that start no parameter. :id repeats :ID in another case, so one
    // entry remains, in the spelling met first.
    const QString text = QStringLiteral(
        "SELECT TO_CHAR(D, 'DD/MM/YYYY HH24:MI') \"a:B\" FROM T -- :INCOMMENT\n"
        "WHERE X = :ID AND Y = :id /* :BLOCK */ AND Z = :Other_1 AND W::text = 1 AND 'it''s :NOT' = V");
    EXPECT_EQ(SqlText::parameterNames(text), (QStringList{QStringLiteral("ID"), QStringLiteral("Other_1")}));
}

TEST(SqlText, ScriptsSplitAtStatementEnds) {
    // The semicolon inside 'x;y' splits nothing. The separators and the line breaks around
    // statements are dropped, and the blank line before COMMIT gives no empty entry.
    const QString script = QStringLiteral("CALL P(:A);\nINSERT INTO T VALUES ('x;y');\n\nCOMMIT;\n");
    EXPECT_EQ(SqlText::splitStatements(script),
              (QStringList{QStringLiteral("CALL P(:A)"), QStringLiteral("INSERT INTO T VALUES ('x;y')"),
                           QStringLiteral("COMMIT")}));
}

TEST(SqlQuoting, IdentifiersAndLiteralsDoubleTheirQuotes) {
    EXPECT_EQ(SqlQuoting::identifier(QStringLiteral("A\"B")), QStringLiteral("\"A\"\"B\""));
    EXPECT_EQ(SqlQuoting::textLiteral(QStringLiteral("D'Ávila")), QStringLiteral("'D''Ávila'"));
    EXPECT_EQ(SqlQuoting::dateLiteral(QDate(2024, 3, 5)),
              QStringLiteral("TO_DATE('05/03/2024', 'DD-MM-YYYY')"));
}

TEST(SqlQuoting, NumbersAndQualifiedNames) {
    // One leading sign is allowed, and a decimal point needs digits on both sides, so "1." and
    // ".5" both fail.
    const std::vector<std::pair<QString, bool>> numbers{
        {"12", true},   {"-3.50", true},   {"+7", true}, {"1.", false},      {".5", false},
        {"1e3", false}, {"1;DROP", false}, {"", false},  {"1 OR 1=1", false}};
    for (const auto& [text, ok] : numbers)
        EXPECT_EQ(SqlQuoting::isNumberLiteral(text), ok) << text.toStdString();
    EXPECT_THROW(SqlQuoting::numberLiteral(QStringLiteral("1 OR 1=1")), korva::db::DataSetError);

    // One dot at most, so a schema and a name; a part may not begin with a digit.
    const std::vector<std::pair<QString, bool>> names{
        {"KORVA_CST.SQ_APURACAO_CUSTO", true}, {"SQ_X", true},  {"A.B.C", false},
        {"KORVA_CST.SQ FROM DUAL--", false},   {"1A.B", false}, {"", false}};
    for (const auto& [text, ok] : names)
        EXPECT_EQ(SqlQuoting::isQualifiedName(text), ok) << text.toStdString();
}

class DisplayFormatTest : public ::testing::Test {
protected:
    // The expected texts use a comma for decimals and a dot for thousands, whatever the machine's
    // own locale says.
    void SetUp() override {
        FormatSettings::instance().setDecimalSeparator(QLatin1Char(','));
        FormatSettings::instance().setThousandSeparator(QLatin1Char('.'));
    }
    void TearDown() override { FormatSettings::instance().loadFromSystem(); }
};

TEST_F(DisplayFormatTest, FollowsTheWorkstationSeparators) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    // 0.25 and 0.125 are exact in binary, so 0,3 and 0,13 show halves rounding away from zero.
    // -0.001 rounds to zero and loses its sign. The percent sign is plain text: 12.5 is not
    // multiplied by 100.
    const Case cases[] = {
        {1234.5, "##,###,##0.00", "1.234,50"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {-1234.5, "##,###,##0.00", "-1.234,50"},
        {-0.001, "##,###,##0.00", "0,00"},
        {0, "##,###,##0.00", "0,00"},
        {12.5, "##,###,##0.00 %", "12,50 %"},
        {1234, "Total:,0", "Total:1.234"},
        {0.25, "##,###,##0.0", "0,3"},
        {0.125, "#,##0.00", "0,13"},
        {5, "#.##", "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            DisplayFormat::formatNumber(c.value, QString::fromLatin1(c.format), FormatSettings::instance()),
            QString::fromUtf8(c.expected))
            << c.value << " " << c.format;
}
