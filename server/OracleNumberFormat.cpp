/*
 * Turns a number into text laid out by a mask of 0, 9, commas and a point. The value is first
 * rounded to the mask's decimals and split at the point, then its integer digits are laid into the
 * mask from the right, and the sign goes in last. Rounding comes first because it can add a digit
 * or leave only zeros, which decides both overflow and sign.
 */
#include "OracleNumberFormat.h"

#include "platform/db/DatabaseError.h"

#include <QRegularExpression>
#include <cmath>

namespace korva::server {

// The patterns are compiled once: TO_CHAR formats every row of the branch list with a mask.

bool OracleNumberFormat::isNumberMask(const QString& mask) {
    static const QRegularExpression model(QStringLiteral("^(FM)?[09,]*(\\.[09]*)?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The model alone would also accept "FM", "," or ".", so at least one digit place is required.
    static const QRegularExpression digit(QStringLiteral("[09]"));
    return !mask.isEmpty() && model.match(mask).hasMatch() && mask.contains(digit);
}

QString OracleNumberFormat::format(double value, const QString& mask) {
    if (!isNumberMask(mask))
        throw db::DatabaseError(QStringLiteral("ORA-01481: invalid number format model"));
    const bool fillMode = mask.startsWith(QStringLiteral("FM"), Qt::CaseInsensitive);
    const QString model = fillMode ? mask.mid(2) : mask;
    const qsizetype point = model.indexOf(QLatin1Char('.'));
    const QString integerModel = point < 0 ? model : model.left(point);
    const QString fractionModel = point < 0 ? QString() : model.mid(point + 1);

    const QString absolute = QString::number(std::fabs(value), 'f', static_cast<int>(fractionModel.size()));
    const qsizetype absolutePoint = absolute.indexOf(QLatin1Char('.'));
    QString integerDigits = absolutePoint < 0 ? absolute : absolute.left(absolutePoint);
    const QString fractionDigits = absolutePoint < 0 ? QString() : absolute.mid(absolutePoint + 1);
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    // A negative value that rounds to zero loses its sign: -0.4 with "99" shows as 0.
    const bool negative = value < 0 && absolute.contains(nonZero);

    const QString digitModel = QString(integerModel).remove(QLatin1Char(','));
    // A zero integer part takes no place, so 0.5 fits ".99", which has no integer places.
    if (integerDigits == QStringLiteral("0"))
        integerDigits.clear();
    if (integerDigits.size() > digitModel.size())
        return QString(model.size() + (fillMode ? 0 : 1), QLatin1Char('#'));

    // A 0 in the mask forces digits from its place to the right; an all-9 mask still shows one
    // zero before an empty fraction.
    const qsizetype firstZero = digitModel.indexOf(QLatin1Char('0'));
    // "9099" has its first 0 at index 1, so at least 4 - 1 = 3 digits are shown and 5 becomes
    // "005".
    qsizetype minimumDigits = firstZero < 0 ? 0 : digitModel.size() - firstZero;
    if (minimumDigits == 0 && integerDigits.isEmpty() && fractionModel.isEmpty())
        minimumDigits = 1;
    while (integerDigits.size() < minimumDigits)
        integerDigits.prepend(QLatin1Char('0'));

    // Fill the integer model from the right; unused places are blank.
    QString integerText;
    qsizetype digit = integerDigits.size() - 1;
    for (qsizetype at = integerModel.size() - 1; at >= 0; --at) {
        if (integerModel.at(at) == QLatin1Char(',')) {
            // A comma appears only if a digit is still to be placed on its left: with "9,999",
            // 1234 gives "1,234" and 12 gives three blanks and "12".
            integerText.prepend(digit >= 0 ? QLatin1Char(',') : QLatin1Char(' '));
            continue;
        }
        integerText.prepend(digit >= 0 ? integerDigits.at(digit) : QLatin1Char(' '));
        --digit;
    }
    QString body = integerText;
    if (point >= 0)
        body += QLatin1Char('.') + fractionDigits;

    // The sign sits right before the first digit.
    static const QRegularExpression used(QStringLiteral("[^ ]"));
    const qsizetype firstUsed = body.indexOf(used);
    const qsizetype signAt = firstUsed < 0 ? body.size() : firstUsed;
    QString out =
        body.left(signAt) + (negative ? QStringLiteral("-") : QStringLiteral(" ")) + body.mid(signAt);
    if (fillMode)
        out = out.trimmed();
    return out;
}

} // namespace korva::server
