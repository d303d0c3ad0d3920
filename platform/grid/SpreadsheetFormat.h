#pragma once

#include "GridExport.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace korva::db {
class FormatSettings;
}

namespace korva::grid {

//! Translates the grid's display formats into what a spreadsheet reads: Excel number formats for
//! the number and date formats of the grid's columns, the Excel serial number of a date, and the
//! plain number text a CSV file holds.
//!
//! Excel formats are written in Excel's file notation (',' groups, '.' marks decimals); Excel shows
//! them with the separators of the machine that opens the file, as the grid does.
//! @code
//! SpreadsheetFormat::excelNumberFormat("##,###,##0.00"); // "#,##0.00"
//! SpreadsheetFormat::excelNumberFormat("Total:,0");      // "\"Total:\"#,##0;\"Total:\"-#,##0"
//! SpreadsheetFormat::excelDateFormat("dd/MM/yyyy");      // "dd/mm/yyyy"
//! @endcode
class KORVA_GRID_EXPORT SpreadsheetFormat {
public:
    //! The Excel number format that shows a value as DisplayFormat does: the same digits, grouping,
    //! decimals and literal text, the value never scaled. "General" for an empty format.
    static QString excelNumberFormat(const QString& displayFormat);
    //! The Excel date format of a date pattern in Qt's notation ("dd/MM/yyyy HH:mm").
    static QString excelDateFormat(const QString& qtPattern);
    //! The Excel format of the module's short date, with the time when withTime is set.
    static QString defaultExcelDateFormat(bool withTime, const db::FormatSettings& settings);
    //! The Excel serial number of a date and time (days since 1899-12-30, the time as the fraction
    //! of a day); none for dates before 1900, which Excel cannot hold.
    static std::optional<double> excelSerial(const QDateTime& value);

    //! What plainNumber needs of a display format, read once for a column of many numbers.
    struct PlainLayout {
        bool hasDigits = false;
        int minInteger = 0;
        int minDecimals = 0;
        int maxDecimals = 0;
    };
    static PlainLayout plainLayout(const QString& displayFormat);

    //! A number as a CSV file holds it: rounded to the display format's decimals, with the
    //! workstation's decimal separator and without grouping or literal text, so that a spreadsheet
    //! under the same settings reads it as a number.
    static QString plainNumber(double value, const QString& displayFormat,
                               const db::FormatSettings& settings);
    static QString plainNumber(double value, const PlainLayout& layout, const db::FormatSettings& settings);
};

} // namespace korva::grid
