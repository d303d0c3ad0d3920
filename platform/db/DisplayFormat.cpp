/*
 * Turns a number into text by cutting the display format into prefix, number section and suffix.
 * The placeholders in the section set the digit limits; the value is rounded to them, then
 * trimmed, padded and grouped as a string. The sign goes between prefix and number.
 */
#include "DisplayFormat.h"

#include "FormatSettings.h"

#include <algorithm>
#include <cmath>

namespace korva::db {

namespace {
bool isPlaceholder(QChar c) {
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}
} // namespace

QString DisplayFormat::formatNumber(double value, const QString& format, const FormatSettings& settings) {
    // Without a format the value shows up to 15 significant digits and no grouping.
    if (format.isEmpty())
        return QString::number(value, 'g', 15).replace(QLatin1Char('.'), settings.decimalSeparator());

    // The number section runs from the first digit placeholder to the last one; a ',' directly
    // before the first digit placeholder belongs to it ("Total:,0").
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // With no digit placeholder the format itself is the result and the value does not appear.
    if (first < 0)
        return format;
    // In "Total:,0" this moves first from 7 to 6, leaving "Total:" as prefix and the comma in the
    // section, where it turns on grouping.
    while (first > 0 && isPlaceholder(format.at(first - 1)))
        --first;
    const QString prefix = format.left(first);
    const QString section = format.mid(first, last - first + 1);
    const QString suffix = format.mid(last + 1);

    const qsizetype point = section.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? section : section.left(point);
    const QString decimalPart = point < 0 ? QString() : section.mid(point + 1);
    const bool grouping = integerPart.contains(QLatin1Char(','));
    // Zeros are counted wherever they stand: "##0.0#" asks for at least one integer digit and one
    // to two decimals.
    const auto minIntegerDigits = integerPart.count(QLatin1Char('0'));
    const auto minDecimals = decimalPart.count(QLatin1Char('0'));
    const auto maxDecimals = decimalPart.count(QLatin1Char('0')) + decimalPart.count(QLatin1Char('#'));

    const bool negative = std::signbit(value) && value != 0.0;
    // Halves round away from zero, as accountants expect (0.125 shows as 0.13).
    const double scale = std::pow(10.0, static_cast<double>(maxDecimals));
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    // QString::number always writes '.', so the split below does not depend on the workstation's
    // separators.
    QString digits = QString::number(rounded, 'f', static_cast<int>(maxDecimals));
    QString intDigits = digits;
    QString decDigits;
    if (const qsizetype dot = digits.indexOf(QLatin1Char('.')); dot >= 0) {
        intDigits = digits.left(dot);
        decDigits = digits.mid(dot + 1);
    }
    // Drops only the optional decimals: 1.5 gives "1.50", which becomes 1.5 under "0.0#" but stays
    // 1.50 under "0.00".
    while (decDigits.size() > minDecimals && decDigits.endsWith(QLatin1Char('0')))
        decDigits.chop(1);
    // Under "#.00" the value 0.5 shows as .50, without a leading zero.
    if (intDigits == QLatin1String("0") && minIntegerDigits == 0)
        intDigits.clear();
    while (intDigits.size() < minIntegerDigits)
        intDigits.prepend(QLatin1Char('0'));
    if (grouping) {
        // Working from the right keeps the remaining positions valid: "1234567" gets separators at
        // 4 and then 1, giving 1,234,567 with a comma.
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, settings.thousandSeparator());
    }
    QString number = intDigits;
    if (!decDigits.isEmpty())
        number += settings.decimalSeparator() + decDigits;
    // A value that rounds to zero shows no sign.
    const bool showSign = negative && std::any_of(number.cbegin(), number.cend(), [](QChar c) {
                              // With "0.00", -0.004 becomes "0.00", which has no digit from 1 to 9
                              // and so no minus.
                              return c >= QLatin1Char('1') && c <= QLatin1Char('9');
                          });
    return prefix + (showSign ? QStringLiteral("-") : QString()) + number + suffix;
}

} // namespace korva::db
