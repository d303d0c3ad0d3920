/*
 * Checks the conversions between values and text that follow Oracle format masks: numbers to text,
 * dates to text, and text back to dates. The tests call the static format and parse functions
 * directly, with no database or session, so the language is passed as an argument where month
 * names depend on it. Most expectations sit in tables of cases, and a failing case does not stop
 * those after it. Blanks in the expected texts are significant, since sign positions and padding
 * are part of the result.
 */
#include "platform/db/DatabaseError.h"
#include "server/OracleDateFormat.h"
#include "server/OracleNumberFormat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using korva::server::NlsLanguage;
using korva::server::OracleDateFormat;
using korva::server::OracleNumberFormat;

TEST(OracleNumberFormat, FormatsLikeOracle) {
    struct Case {
        double value;
        const char* mask;
        const char* expected;
    };
    // The result keeps one position for the sign beside those of the mask, blank for positive
    // numbers: 5 with "09" gives " 05" and -5 gives "-05". A number with too many digits fills the
    // whole width with #, so 120 with "09" gives three of them. FM drops the leading blank, and a
    // 9 leaves leading zeros blank where a 0 prints them.
    const std::vector<Case> cases{
        {5, "09", " 05"},       {-5, "09", "-05"}, {120, "09", "###"},
        {99, "09", " 99"},      {0, "09", " 00"},  {5, "999", "   5"},
        {-5, "999", "  -5"},    {0, "99", "  0"},  {1234.5, "9,999.99", " 1,234.50"},
        {0.5, "0.99", " 0.50"}, {7, "FM09", "07"}, {-100, "99", "###"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(OracleNumberFormat::format(test.value, QString::fromLatin1(test.mask)),
                  QString::fromLatin1(test.expected))
            << test.value << " with " << test.mask;
}

TEST(OracleDateFormat, FormatsMonthsPaddedToTheLongestName) {
    struct Case {
        QDate date;
        const char* mask;
        NlsLanguage language;
        const char* expected;
    };
    // Month names are padded to nine characters, the length of FEVEREIRO and of SEPTEMBER: MARÇO
    // gets four blanks and MAY six. In "Month YYYY" the mask's own blank follows the padding, so
    // Dezembro, with eight letters, is followed by two. The abbreviated MON is not padded here.
    const std::vector<Case> cases{
        {{2024, 3, 1}, "MONTHYYYY", NlsLanguage::BrazilianPortuguese, "MARÇO    2024"},
        {{2024, 2, 1}, "MONTHYYYY", NlsLanguage::BrazilianPortuguese, "FEVEREIRO2024"},
        {{2024, 5, 1}, "MONTHYYYY", NlsLanguage::BrazilianPortuguese, "MAIO     2024"},
        {{2024, 12, 1}, "Month YYYY", NlsLanguage::BrazilianPortuguese, "Dezembro  2024"},
        {{2024, 5, 1}, "MONTHYYYY", NlsLanguage::American, "MAY      2024"},
        {{2024, 8, 9}, "DD/MM/YYYY", NlsLanguage::American, "09/08/2024"},
        {{2024, 8, 9}, "DD-MON-YY", NlsLanguage::BrazilianPortuguese, "09-AGO-24"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(OracleDateFormat::format(QDateTime(test.date, QTime(0, 0)), QString::fromLatin1(test.mask),
                                           test.language),
                  QString::fromUtf8(test.expected))
            << test.mask;
}

TEST(OracleDateFormat, ReadsDatesAndNamesTheErrorLikeOracle) {
    // A mask without time fields gives midnight; 2024 is a leap year, so 29 February is accepted.
    EXPECT_EQ(OracleDateFormat::parse(QStringLiteral("29/02/2024"), QStringLiteral("DD/MM/YYYY")),
              QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // Oracle lets any punctuation stand for the mask's.
    EXPECT_EQ(OracleDateFormat::parse(QStringLiteral("01/03/2024"), QStringLiteral("DD-MM-YYYY")),
              QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(
        OracleDateFormat::parse(QStringLiteral("01/03/2024 13:45"), QStringLiteral("DD/MM/YYYY HH24:MI")),
        QDateTime(QDate(2024, 3, 1), QTime(13, 45)));
    struct Case {
        const char* text;
        const char* code;
    };
    // All are read with DD/MM/YYYY, and the code depends on what goes wrong: letters where digits
    // are due, a month of 13, text left over after the mask ends, or text that ends before the
    // mask does.
    const std::vector<Case> errors{{"xx/03/2024", "ORA-01858"},
                                   {"01/13/2024", "ORA-01843"},
                                   {"30/02/2024", "ORA-01847"},
                                   {"01/03/2024 99", "ORA-01830"},
                                   {"01/03", "ORA-01840"}};
    for (const Case& test : errors) {
        try {
            OracleDateFormat::parse(QString::fromLatin1(test.text), QStringLiteral("DD/MM/YYYY"));
            ADD_FAILURE() << test.text << " was accepted";
        } catch (const korva::db::DatabaseError& error) {
            // Only the start of the message is fixed, so the wording after the code may change.
            EXPECT_THAT(error.message().toStdString(), ::testing::StartsWith(test.code)) << test.text;
        }
    }
}
