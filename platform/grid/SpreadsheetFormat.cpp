/*
 * Turns display formats and date patterns into spreadsheet notation, and numbers into plain CSV
 * text. Number formats are first split into leading text, digit section and trailing text; the
 * Excel path rewrites all three, while the CSV path keeps just the digit counts of the section.
 * Date patterns are translated letter run by letter run instead. Nothing is stored between calls,
 * so the methods can be called in any order.
 */
#include "SpreadsheetFormat.h"

#include "platform/db/FormatSettings.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace korva::grid {

namespace {

bool isNumberPlaceholder(QChar c) {
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

//! A display format split as DisplayFormat reads it: literal text, the number section, literal text.
struct NumberSections {
    QString prefix;
    QString section;
    QString suffix;
    bool hasDigits = false;
};

// The section runs from the first to the last '#' or '0', so whatever stands between them belongs
// to it, while a '.' or ',' after the last one falls into the suffix. "Total:,0 kg" gives
// "Total:", ",0" and " kg".
NumberSections splitNumberFormat(const QString& format) {
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) == QLatin1Char('#') || format.at(i) == QLatin1Char('0')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Without a digit placeholder the whole format is literal text and travels in prefix; callers
    // must test hasDigits before using section.
    if (first < 0)
        return {format, {}, {}, false};
    // A ',' directly before the first digit placeholder belongs to the section ("Total:,0").
    while (first > 0 && isNumberPlaceholder(format.at(first - 1)))
        --first;
    return {format.left(first), format.mid(first, last - first + 1), format.mid(last + 1), true};
}

//! Literal text in an Excel format: quoted, a quote inside written as an escaped quote.
QString excelLiteral(const QString& text) {
    if (text.isEmpty())
        return {};
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted += QStringLiteral("\"\\\"\"");
        else
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}

//! The digits of a number section in Excel's notation.
QString excelDigits(const QString& section) {
    const qsizetype point = section.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? section : section.left(point);
    const QString decimalPart = point < 0 ? QString() : section.mid(point + 1);
    const auto minInteger = integerPart.count(QLatin1Char('0'));
    const auto minDecimals = decimalPart.count(QLatin1Char('0'));
    const auto maxDecimals = minDecimals + decimalPart.count(QLatin1Char('#'));
    QString digits;
    if (integerPart.contains(QLatin1Char(','))) {
        // At least four places, the last ones required, a ',' before the last three: Excel groups
        // every three digits from there.
        const qsizetype places = std::max<qsizetype>(4, minInteger);
        digits = QString(places - minInteger, QLatin1Char('#')) + QString(minInteger, QLatin1Char('0'));
        // Needs at least four places, which the max() above ensures; with five required digits
        // "00000" becomes "00,000".
        digits.insert(digits.size() - 3, QLatin1Char(','));
    } else {
        // An integer part without '0' still needs one placeholder to stand before the decimals, so
        // "##" shrinks to "#".
        digits = minInteger == 0 ? QStringLiteral("#") : QString(minInteger, QLatin1Char('0'));
    }
    // Required decimals come before optional ones: "0.0#" has a minimum of 1 and a maximum of 2,
    // which gives ".0#".
    if (maxDecimals > 0)
        digits += QLatin1Char('.') + QString(minDecimals, QLatin1Char('0')) +
                  QString(maxDecimals - minDecimals, QLatin1Char('#'));
    return digits;
}

} // namespace

QString SpreadsheetFormat::excelNumberFormat(const QString& displayFormat) {
    if (displayFormat.isEmpty())
        return QStringLiteral("General");
    const NumberSections parts = splitNumberFormat(displayFormat);
    // A format of text alone shows that text for every value, so no digits are added.
    if (!parts.hasDigits)
        return excelLiteral(parts.prefix);
    const QString digits = excelDigits(parts.section);
    const QString prefix = excelLiteral(parts.prefix);
    const QString suffix = excelLiteral(parts.suffix);
    const QString positive = prefix + digits + suffix;
    // Excel puts the minus sign of a one-section format before everything; the grid puts it after
    // the leading text, which takes a section for negative values.
    if (prefix.isEmpty())
        return positive;
    return positive + QLatin1Char(';') + prefix + QLatin1Char('-') + digits + suffix;
}

QString SpreadsheetFormat::excelDateFormat(const QString& qtPattern) {
    QString result;
    qsizetype i = 0;
    while (i < qtPattern.size()) {
        const QChar c = qtPattern.at(i);
        // Equal neighbouring characters are taken as one run, since the length of a run selects
        // the form: "MM" is a number, "MMMM" a month name. Cases that consume something else
        // overwrite run.
        qsizetype run = 1;
        while (i + run < qtPattern.size() && qtPattern.at(i + run) == c)
            ++run;
        const auto repeat = [&](QChar excel, qsizetype count) { result += QString(count, excel); };
        switch (c.unicode()) {
        case 'd':
            repeat(QLatin1Char('d'), std::min<qsizetype>(run, 4));
            break;
        case 'M':
            // Months and minutes both end up as 'm' in Excel, which tells them apart by the hour
            // or second code next to them.
            repeat(QLatin1Char('m'), std::min<qsizetype>(run, 4));
            break;
        case 'y':
            // Excel knows two and four digit years, so runs shorter than four become "yy".
            repeat(QLatin1Char('y'), run >= 4 ? 4 : 2);
            break;
        case 'h':
        case 'H':
            repeat(QLatin1Char('h'), std::min<qsizetype>(run, 2));
            break;
        case 'm':
            repeat(QLatin1Char('m'), std::min<qsizetype>(run, 2));
            break;
        case 's':
            repeat(QLatin1Char('s'), std::min<qsizetype>(run, 2));
            break;
        case 'z':
            result += QStringLiteral(".000");
            break;
        case 'A':
        case 'a':
            if (i + 1 < qtPattern.size() &&
                (qtPattern.at(i + 1) == QLatin1Char('P') || qtPattern.at(i + 1) == QLatin1Char('p'))) {
                result += QStringLiteral("AM/PM");
                // The run counted just the 'A'; two characters are consumed so that the 'P' is not
                // written again as literal text.
                run = 2;
            } else {
                result += excelLiteral(QString(run, c));
            }
            break;
        case '\'': {
            // Qt's quoted text; two quotes stand for one.
            const qsizetype end = qtPattern.indexOf(QLatin1Char('\''), i + 1);
            const QString text = end < 0 ? qtPattern.mid(i + 1) : qtPattern.mid(i + 1, end - i - 1);
            result += text.isEmpty() ? excelLiteral(QStringLiteral("'")) : excelLiteral(text);
            // Covers the text and both quotes, so 'de' advances by 4. Without a closing quote the
            // rest of the pattern is taken as text and the loop ends.
            run = end < 0 ? qtPattern.size() - i : end - i + 1;
            break;
        }
        case '/':
        case '-':
        case ':':
        case ' ':
        case '.':
        case ',':
            repeat(c, run);
            break;
        default:
            result += excelLiteral(QString(run, c));
            break;
        }
        // Every case leaves run at 1 or more, which is what makes the loop end.
        i += run;
    }
    return result;
}

QString SpreadsheetFormat::defaultExcelDateFormat(bool withTime, const db::FormatSettings& settings) {
    const QString date = excelDateFormat(settings.shortDatePattern());
    // The time part is already in Excel notation and must not pass through excelDateFormat().
    return withTime ? date + QStringLiteral(" hh:mm:ss") : date;
}

std::optional<double> SpreadsheetFormat::excelSerial(const QDateTime& value) {
    if (!value.isValid())
        return std::nullopt;
    const QDate date = value.date();
    if (date.year() < 1900)
        return std::nullopt;
    // Excel counts 29 February 1900, which never was: from March 1900 on the days count from
    // 30 December 1899, before it from 31 December 1899.
    const QDate epoch = date < QDate(1900, 3, 1) ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    // 28 February 1900 gives 59 and 1 March 1900 gives 61; 60 is left to the day that never was. A
    // time of 18:00 adds 0.75.
    const double day = static_cast<double>(epoch.daysTo(date));
    return day + value.time().msecsSinceStartOfDay() / 86400000.0;
}

// Splits the format as excelNumberFormat() does, so both exports agree on the digits. A format
// without placeholders returns the default layout, whose hasDigits of false sends plainNumber()
// down its general branch.
SpreadsheetFormat::PlainLayout SpreadsheetFormat::plainLayout(const QString& displayFormat) {
    const NumberSections parts = splitNumberFormat(displayFormat);
    PlainLayout layout;
    if (!parts.hasDigits)
        return layout;
    // The section as DisplayFormat reads it, grouping left out.
    const qsizetype point = parts.section.indexOf(QLatin1Char('.'));
    const QStringView section(parts.section);
    const QStringView integerPart = point < 0 ? section : section.left(point);
    const QStringView decimalPart = point < 0 ? QStringView() : section.mid(point + 1);
    layout.hasDigits = true;
    layout.minInteger = static_cast<int>(integerPart.count(QLatin1Char('0')));
    layout.minDecimals = static_cast<int>(decimalPart.count(QLatin1Char('0')));
    layout.maxDecimals = layout.minDecimals + static_cast<int>(decimalPart.count(QLatin1Char('#')));
    return layout;
}

QString SpreadsheetFormat::plainNumber(double value, const QString& displayFormat,
                                       const db::FormatSettings& settings) {
    // Reads the format again on each call; for many numbers, pass a layout made once.
    return plainNumber(value, plainLayout(displayFormat), settings);
}

QString SpreadsheetFormat::plainNumber(double value, const PlainLayout& layout,
                                       const db::FormatSettings& settings) {
    const bool negative = std::signbit(value) && value != 0.0;
    if (!layout.hasDigits) {
        // Whole numbers, the common case, need no floating-point formatting: their 15 significant
        // digits are the integer's own.
        if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::trunc(value) &&
            !(value == 0.0 && std::signbit(value)))
            return QString::number(static_cast<qint64>(value));
        QString text = QString::number(value, 'g', 15);
        if (text.contains(QLatin1Char('e')))
            text = QString::number(value, 'f', 0);
        return text.replace(QLatin1Char('.'), settings.decimalSeparator());
    }
    // As DisplayFormat writes the number section: halves away from zero, optional decimals
    // dropped when zero, required integer digits padded, no sign on a value that rounds to zero.
    const double scale = std::pow(10.0, static_cast<double>(layout.maxDecimals));
    // Rounds the magnitude, so -2.5 and 2.5 both become 3 at no decimals; the sign is added later.
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    const QString digits = QString::number(rounded, 'f', layout.maxDecimals);
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    QStringView intDigits = dot < 0 ? QStringView(digits) : QStringView(digits).left(dot);
    QStringView decDigits = dot < 0 ? QStringView() : QStringView(digits).mid(dot + 1);
    // For "0.0#" the value 1.5 is first written "1.50" and trimmed to "1.5", while 2 stops at
    // "2.0" because one decimal is required.
    while (decDigits.size() > layout.minDecimals && decDigits.endsWith(QLatin1Char('0')))
        decDigits.chop(1);
    // With no required integer digit 0.5 is written ".5", and zero under "#" becomes an empty
    // text.
    if (intDigits == QLatin1String("0") && layout.minInteger == 0)
        intDigits = QStringView();
    const auto nonZero = [](QStringView part) {
        return std::any_of(part.cbegin(), part.cend(),
                           [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    };
    QString number;
    number.reserve(digits.size() + layout.minInteger + 2);
    // The sign depends on the digits left after rounding: -0.004 under "0.00" is written "0.00".
    if (negative && (nonZero(intDigits) || nonZero(decDigits)))
        number += QLatin1Char('-');
    // Zeros go after the sign, so -7 under "000" becomes "-007".
    for (qsizetype pad = intDigits.size(); pad < layout.minInteger; ++pad)
        number += QLatin1Char('0');
    number += intDigits;
    // The separator is written just when decimals remain: 3 under "0.##" is "3".
    if (!decDigits.isEmpty()) {
        number += settings.decimalSeparator();
        number += decDigits;
    }
    return number;
}

} // namespace korva::grid
