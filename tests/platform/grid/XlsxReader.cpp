/*
 * Unpacks a workbook with an external unzip process and stream-parses three of its XML parts into
 * a table of cells. The shared strings and the styles are turned into lists before the sheet is
 * walked, because a cell names both only by zero-based index. Each cell is then gathered from its
 * start tag, its value or text children and its end tag, and stored under its reference. A missing
 * sheet part or malformed sheet XML gives no reader at all, while missing strings or styles only
 * leave shared texts empty and formats at General.
 */
#include "XlsxReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <vector>

namespace korva::grid::test {

namespace {

// Excel's built-in number formats that the writer may refer to by number.
QString builtInFormat(int id) {
    switch (id) {
    case 0:
        return QStringLiteral("General");
    case 49:
        return QStringLiteral("@");
    // An id without a case here keeps its number in a marker, so 14 gives "builtin:14" and a
    // failed comparison shows which format the cell had.
    default:
        return QStringLiteral("builtin:%1").arg(id);
    }
}

// The position in the returned list is the index that cells use. Formatted text is split into
// several runs within one item, and these are joined: runs "AB" and "C" give the one string "ABC".
QStringList sharedStrings(const QByteArray& xml) {
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("t") && inItem) {
            current += reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("si")) {
            // An item without text is still added as an empty string, since skipping it would
            // shift the index of those after it.
            strings << current;
            inItem = false;
        }
    }
    return strings;
}

struct Style {
    QString format;
    bool bold = false;
};

// Relies on the order of the styles part, where number formats and fonts come before the cell
// formats that refer to them. The result is indexed by a cell's "s" attribute.
std::vector<Style> styles(const QByteArray& xml) {
    QHash<int, QString> formats;
    std::vector<bool> boldFonts;
    std::vector<Style> result;
    QXmlStreamReader reader(xml);
    QString section;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (name == QLatin1String("numFmt")) {
            formats.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                           attributes.value(QLatin1String("formatCode")).toString());
        } else if (name == QLatin1String("fonts") || name == QLatin1String("cellXfs") ||
                   name == QLatin1String("cellStyleXfs")) {
            // The section stays set until the next of these three names. It keeps the "xf" entries
            // of cellStyleXfs out of the result, and fonts met after cellXfs out of the font list.
            section = name.toString();
        } else if (name == QLatin1String("font") && section == QLatin1String("fonts")) {
            boldFonts.push_back(false);
        } else if (name == QLatin1String("b") && section == QLatin1String("fonts") && !boldFonts.empty()) {
            boldFonts.back() = true;
        } else if (name == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
            const int formatId = attributes.value(QLatin1String("numFmtId")).toInt();
            const auto font = static_cast<size_t>(attributes.value(QLatin1String("fontId")).toInt());
            // A format declared in the workbook wins over the built-in one, and a font index
            // beyond the list counts as not bold.
            result.push_back({formats.value(formatId, builtInFormat(formatId)),
                              font < boldFonts.size() && boldFonts[font]});
        }
    }
    return result;
}

// Takes the digits at the end, so "AB12" gives 12; a reference without any gives 0.
int rowOf(const QString& reference) {
    static const QRegularExpression digits(QStringLiteral("[0-9]+$"));
    return digits.match(reference).captured().toInt();
}

} // namespace

QByteArray XlsxReader::part(const QString& path, const QString& name) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    // A process that cannot start, runs past 30 seconds, crashes or reports an error ends up the
    // same for the caller: no bytes.
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

std::optional<XlsxReader> XlsxReader::read(const QString& path) {
    const QByteArray sheet = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheet.isEmpty())
        return std::nullopt;
    const QStringList strings = sharedStrings(part(path, QStringLiteral("xl/sharedStrings.xml")));
    const std::vector<Style> cellStyles = styles(part(path, QStringLiteral("xl/styles.xml")));

    XlsxReader result;
    QXmlStreamReader reader(sheet);
    QString reference;
    Cell cell;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("c")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            reference = attributes.value(QLatin1String("r")).toString();
            cell = Cell{};
            // The format lets a number leave out its type, so a missing attribute means "n". A
            // missing style likewise reads as 0, the first cell format.
            cell.type = attributes.hasAttribute(QLatin1String("t"))
                            ? attributes.value(QLatin1String("t")).toString()
                            : QStringLiteral("n");
            const auto style = static_cast<size_t>(attributes.value(QLatin1String("s")).toInt());
            cell.numberFormat =
                style < cellStyles.size() ? cellStyles[style].format : QStringLiteral("General");
            cell.bold = style < cellStyles.size() && cellStyles[style].bold;
        } else if (reader.isStartElement() && reader.name() == QLatin1String("v")) {
            cell.value = reader.readElementText();
            // Here the value is an index: 4 stands for the fifth shared string, and an index
            // outside the list gives an empty text.
            if (cell.type == QLatin1String("s"))
                cell.value = strings.value(cell.value.toInt());
        } else if (reader.isStartElement() && reader.name() == QLatin1String("t")) {
            cell.value += reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("c")) {
            // Stored only at the end tag, when the value is complete. A cell with a style but no
            // value is kept too, and counts towards the last row.
            result.m_cells.insert(reference, cell);
            result.m_lastRow = std::max(result.m_lastRow, rowOf(reference));
        } else if (reader.isStartElement() && reader.name() == QLatin1String("mergeCell")) {
            result.m_merged << reader.attributes().value(QLatin1String("ref")).toString();
        }
    }
    // A parse error also ends the loop, so without this check a truncated sheet would pass for a
    // shorter one.
    if (reader.hasError())
        return std::nullopt;
    return result;
}

std::optional<XlsxReader::Cell> XlsxReader::cell(const QString& reference) const {
    const auto it = m_cells.constFind(reference);
    if (it == m_cells.cend())
        return std::nullopt;
    return it.value();
}

bool XlsxReader::isText(const QString& reference) const {
    const std::optional<Cell> c = cell(reference);
    return c && (c->type == QLatin1String("s") || c->type == QLatin1String("inlineStr") ||
                 c->type == QLatin1String("str"));
}

} // namespace korva::grid::test
