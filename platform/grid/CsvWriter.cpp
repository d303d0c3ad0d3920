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

QString CsvWriter::quoted(const QString& field) {
    const bool needsQuotes = field.contains(Separator) || field.contains(QLatin1Char('"')) ||
                             field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return field;
    QString doubled = field;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString CsvWriter::literalText(const QString& text) {
    // A spreadsheet takes a field that starts with one of these for a formula (or, with a tab or
    // a carriage return first, trims to one); a leading apostrophe makes it read the rest as text.
    static constexpr char16_t FormulaStarts[] = u"=+-@\t\r";
    if (text.isEmpty() || !QStringView(FormulaStarts).contains(text.front()))
        return text;
    return QLatin1Char('\'') + text;
}

QString CsvWriter::text(const ExportCell& cell) const {
    switch (cell.kind) {
    case CellKind::Empty:
        break;
    case CellKind::Number:
        return SpreadsheetFormat::plainNumber(cell.number, cell.format, m_settings);
    case CellKind::DateTime:
        return cell.format.isEmpty() ? m_settings.formatDateTime(cell.dateTime)
                                     : cell.dateTime.toString(cell.format);
    case CellKind::Text:
        return literalText(cell.text);
    }
    return {};
}

void CsvWriter::writeLine(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += Separator;
        line += quoted(fields[i]);
    }
    line += QStringLiteral("\r\n");
    const QByteArray bytes = line.toUtf8();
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
    QStringList fields;
    fields.reserve(static_cast<qsizetype>(cells.size()));
    for (const ExportCell& cell : cells)
        fields << text(cell);
    writeLine(fields);
}

void CsvWriter::writeFooter(const std::vector<ExportCell>& cells) {
    writeRow(cells);
}

void CsvWriter::finish() {
    if (!m_file.commit())
        throw ExportError(m_file.errorString());
}

} // namespace korva::grid
