#include "CsvWriter.h"

#include "ExportError.h"
#include "SpreadsheetFormat.h"
#include "platform/db/FormatSettings.h"

#include <QStringList>

namespace korva::grid {

CsvWriter::CsvWriter(const QString& path, const db::FormatSettings& settings)
    : m_file(path)
    , m_settings(settings) {
    if (!m_file.open(QIODevice::WriteOnly))
        throw ExportError(m_file.errorString());
    // The byte order mark tells a spreadsheet that the file is UTF-8.
    if (m_file.write("\xEF\xBB\xBF") != 3)
        throw ExportError(m_file.errorString());
}

namespace {

bool needsQuotes(QStringView field) {
    for (const QChar c : field) {
        if (c == CsvWriter::Separator || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

} // namespace

QString CsvWriter::quoted(const QString& field) {
    if (!needsQuotes(field))
        return field;
    QString doubled = field;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

void CsvWriter::appendField(const QString& field) {
    if (!needsQuotes(field)) {
        m_line += field;
        return;
    }
    m_line += QLatin1Char('"');
    for (const QChar c : field) {
        if (c == QLatin1Char('"'))
            m_line += QLatin1Char('"');
        m_line += c;
    }
    m_line += QLatin1Char('"');
}

QString CsvWriter::literalText(const QString& text) {
    // A spreadsheet takes a field that starts with one of these for a formula (or, with a tab or
    // a carriage return first, trims to one); a leading apostrophe makes it read the rest as text.
    static constexpr char16_t FormulaStarts[] = u"=+-@\t\r";
    if (text.isEmpty() || !QStringView(FormulaStarts).contains(text.front()))
        return text;
    return QLatin1Char('\'') + text;
}

QString CsvWriter::text(const ExportCell& cell, size_t column) {
    switch (cell.kind) {
    case CellKind::Empty:
        break;
    case CellKind::Number: {
        // A column's numbers share their format: it is read once, not once per cell.
        if (column >= m_layouts.size())
            m_layouts.resize(column + 1);
        NumberLayout& layout = m_layouts[column];
        if (!layout.known || layout.format != cell.format) {
            layout.format = cell.format;
            layout.layout = SpreadsheetFormat::plainLayout(cell.format);
            layout.known = true;
        }
        return SpreadsheetFormat::plainNumber(cell.number, layout.layout, m_settings);
    }
    case CellKind::DateTime:
        return dateText(cell, column);
    case CellKind::Text:
        return literalText(cell.text);
    }
    return {};
}

QString CsvWriter::dateText(const ExportCell& cell, size_t column) {
    if (!cell.format.isEmpty())
        return cell.dateTime.toString(cell.format);
    if (!cell.dateTime.isValid())
        return {};
    // A column of dates repeats the same days over and over: each day is written out once and
    // its text kept, the time of day (when there is one) added to it.
    if (column >= m_dayTexts.size())
        m_dayTexts.resize(column + 1);
    std::vector<DayText>& days = m_dayTexts[column];
    if (days.empty())
        days.resize(DayTextSlots);
    const QDate date = cell.dateTime.date();
    const qint64 day = date.toJulianDay();
    DayText& slot = days[static_cast<size_t>(day % DayTextSlots + DayTextSlots) % DayTextSlots];
    if (!slot.known || slot.day != day) {
        slot = {true, day, m_settings.formatDate(date)};
    }
    const QTime time = cell.dateTime.time();
    if (time == QTime(0, 0))
        return slot.text;
    return slot.text + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

void CsvWriter::writeLine(const QStringList& fields) {
    startLine();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m_line += Separator;
        appendField(fields[i]);
    }
    endLine();
}

void CsvWriter::startLine() {
    // The line's buffer keeps its room from one row to the next.
    m_line.truncate(0);
}

void CsvWriter::endLine() {
    m_line += QLatin1String("\r\n");
    const QByteArray bytes = m_line.toUtf8();
    if (m_file.write(bytes) != bytes.size())
        throw ExportError(m_file.errorString());
}

void CsvWriter::writeHeader(const std::vector<ExportColumn>& columns, const std::vector<ExportBand>& bands) {
    if (!bands.empty()) {
        // Each band's caption over the first of its columns.
        QStringList bandRow;
        for (const ExportBand& band : bands) {
            bandRow << literalText(band.caption);
            for (int i = 1; i < band.columnCount; ++i)
                bandRow << QString();
        }
        writeLine(bandRow);
    }
    QStringList captions;
    for (const ExportColumn& column : columns)
        captions << literalText(column.caption);
    writeLine(captions);
}

void CsvWriter::writeRow(const std::vector<ExportCell>& cells) {
    startLine();
    for (size_t c = 0; c < cells.size(); ++c) {
        if (c > 0)
            m_line += Separator;
        appendField(text(cells[c], c));
    }
    endLine();
}

void CsvWriter::writeFooter(const std::vector<ExportCell>& cells) {
    writeRow(cells);
}

void CsvWriter::finish() {
    if (!m_file.commit())
        throw ExportError(m_file.errorString());
}

} // namespace korva::grid
