/*
 * Checks how the grid's display formats and values are turned into what a spreadsheet takes:
 * number and date formats, serial day numbers and numbers as plain text. The fixture is used for
 * its Brazilian separators: Excel formats keep ',' for groups and '.' for decimals whatever is
 * set, while plain numbers use the decimal comma.
 */
#include "platform/grid/SpreadsheetFormat.h"

#include "GridFixture.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/FormatSettings.h"

using namespace korva;
using namespace korva::grid;

namespace {

class SpreadsheetFormatTest : public korva::grid::test::GridFixture {};

TEST_F(SpreadsheetFormatTest, NumberFormatsShowTheDigitsTheGridShows) {
    struct Case {
        const char* display;
        const char* excel;
    };
    // Several group marks shrink to one, but 000,000 keeps its zeros because they force six
    // digits. Text is quoted, so " %" does not multiply by 100 as a bare % does in Excel. Text in
    // front adds a section for negatives that puts the sign behind it: -5 under "Total:,0" shows
    // as Total:-5. A quote mark in the text is escaped with a backslash between two quoted runs.
    for (const Case& c : {
             Case{"", "General"},
             Case{"#,##0.00", "#,##0.00"},
             Case{"##,###,##0.00", "#,##0.00"},
             Case{"0", "0"},
             Case{"#.##", "#.##"},
             Case{"0.0##", "0.0##"},
             Case{"000,000", "000,000"},
             Case{"##,###,##0.00 %", "#,##0.00\" %\""},
             Case{"Total:,0", "\"Total:\"#,##0;\"Total:\"-#,##0"},
             Case{"R$ #,##0.00", "\"R$ \"#,##0.00;\"R$ \"-#,##0.00"},
             Case{"0 \"x\"", "0\" \"\\\"\"x\"\\\"\"\""},
         }) {
        EXPECT_EQ(SpreadsheetFormat::excelNumberFormat(QString::fromUtf8(c.display)),
                  QString::fromUtf8(c.excel))
            << c.display;
    }
}

TEST_F(SpreadsheetFormatTest, DatePatternsBecomeExcelDateFormats) {
    struct Case {
        const char* qt;
        const char* excel;
    };
    // Excel writes months and minutes both as m, takes AM/PM for Qt's AP, and wants literal text
    // in double quotes instead of single ones.
    for (const Case& c : {
             Case{"dd/MM/yyyy", "dd/mm/yyyy"},
             Case{"d/M/yy", "d/m/yy"},
             Case{"MMMM yyyy", "mmmm yyyy"},
             Case{"dd/MM/yyyy HH:mm:ss", "dd/mm/yyyy hh:mm:ss"},
             Case{"h:mm AP", "h:mm AM/PM"},
             Case{"'dia' dd", "\"dia\" dd"},
         }) {
        EXPECT_EQ(SpreadsheetFormat::excelDateFormat(QString::fromUtf8(c.qt)), QString::fromUtf8(c.excel))
            << c.qt;
    }
    EXPECT_EQ(SpreadsheetFormat::defaultExcelDateFormat(true, db::FormatSettings::instance()),
              QStringLiteral("dd/mm/yyyy hh:mm:ss"));
}

TEST_F(SpreadsheetFormatTest, ExcelSerialsCountFromItsEpochAndSkipTheDaysItCannotHold) {
    struct Case {
        QDateTime value;
        std::optional<double> serial;
    };
    // Excel counts a 29 February 1900 that never was as day 60, so 28 February is 59 and 1 March
    // 61. The time is a fraction of the day: 18:00 is 18/24, or 0.75. Dates before 1900 and null
    // values have no serial.
    for (const Case& c : {
             Case{QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 1.0},
             Case{QDateTime(QDate(1900, 2, 28), QTime(0, 0)), 59.0},
             Case{QDateTime(QDate(1900, 3, 1), QTime(0, 0)), 61.0},
             Case{QDateTime(QDate(2024, 3, 15), QTime(0, 0)), 45366.0},
             Case{QDateTime(QDate(2024, 3, 15), QTime(18, 0)), 45366.75},
             Case{QDateTime(QDate(1899, 12, 31), QTime(0, 0)), std::nullopt},
             Case{QDateTime(), std::nullopt},
         }) {
        EXPECT_EQ(SpreadsheetFormat::excelSerial(c.value), c.serial) << c.value.toString().toStdString();
    }
}

TEST_F(SpreadsheetFormatTest, PlainNumbersKeepTheDecimalsShownWithoutGroupingOrText) {
    const db::FormatSettings& settings = db::FormatSettings::instance();
    struct Case {
        double value;
        const char* display;
        const char* plain;
    };
    // A half rounds away from zero (-0.125 gives -0,13), and a negative that rounds to zero loses
    // its sign. Optional decimals show just as needed: 12.5 under 0.0## has one.
    for (const Case& c : {
             Case{1234567.891, "##,###,##0.00", "1234567,89"},
             Case{-0.125, "#,##0.00", "-0,13"},
             Case{-0.001, "#,##0.00", "0,00"},
             Case{42, "Total:,0", "42"},
             Case{2.5, "", "2,5"},
             Case{12.5, "0.0## %", "12,5"},
         }) {
        EXPECT_EQ(SpreadsheetFormat::plainNumber(c.value, QString::fromUtf8(c.display), settings),
                  QString::fromUtf8(c.plain))
            << c.display;
    }
}

} // namespace
