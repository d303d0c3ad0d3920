#pragma once

#include "GridExport.h"
#include "SpreadsheetFormat.h"
#include "SpreadsheetWriter.h"

#include <QSaveFile>
#include <QString>
#include <vector>

namespace korva::db {
class FormatSettings;
}

namespace korva::grid {

//! Writes a grid as a CSV file a spreadsheet opens directly: UTF-8 with a byte order mark, fields
//! separated by ';', lines ended by CR LF, a field quoted (quotes doubled) when it holds a ';', a
//! quote or a line break (RFC 4180), a text that a spreadsheet would run as a formula led by an
//! apostrophe. Numbers carry the workstation's decimal separator and the
//! display format's decimals without grouping; dates are written as the grid shows them. The
//! file replaces the one at the path only when finish() succeeds.
class KORVA_GRID_EXPORT CsvWriter : public SpreadsheetWriter {
public:
    static constexpr QChar Separator = QLatin1Char(';');

    //! Opens the file for writing; throws ExportError when it cannot.
    CsvWriter(const QString& path, const db::FormatSettings& settings);

    void writeHeader(const std::vector<ExportColumn>& columns, const std::vector<ExportBand>& bands) override;
    void writeRow(const std::vector<ExportCell>& cells) override;
    void writeFooter(const std::vector<ExportCell>& cells) override;
    void finish() override;

    //! A text a spreadsheet reads as text, never as a formula: one that starts with '=', '+', '-',
    //! '@', a tab or a carriage return gets a leading apostrophe. Numbers and dates are written
    //! without it, so they stay numbers.
    static QString literalText(const QString& text);
    //! A field as the file holds it, quoted when needed.
    static QString quoted(const QString& field);

private:
    //! A column's number format as last read, so that a column of numbers reads it once.
    struct NumberLayout {
        bool known = false;
        QString format;
        SpreadsheetFormat::PlainLayout layout;
    };

    //! A day's text as the module writes dates, kept for the next cell of the same day. A column
    //! keeps some years of distinct days, one slot each for consecutive days, so that rows in an
    //! order other than their date (by number, by account) still find their day's text here.
    struct DayText {
        bool known = false;
        qint64 day = 0;
        QString text;
    };
    static constexpr size_t DayTextSlots = 8192;

    QString text(const ExportCell& cell, size_t column);
    QString dateText(const ExportCell& cell, size_t column);
    void writeLine(const QStringList& fields);
    void startLine();
    void appendField(const QString& field);
    void endLine();

    QSaveFile m_file;
    const db::FormatSettings& m_settings;
    std::vector<NumberLayout> m_layouts;
    std::vector<std::vector<DayText>> m_dayTexts;
    QString m_line;
};

} // namespace korva::grid
