/*
 * Holds the separators and date patterns shared by the module and converts dates to and from text
 * with them. One instance serves all callers, so a setter changes the result of later conversions
 * everywhere. Formatting and parsing put the same date separator in place of '/', which lets a
 * formatted date be read back.
 */
#include "FormatSettings.h"

#include <QLocale>

namespace korva::db {

FormatSettings& FormatSettings::instance() {
    static FormatSettings settings;
    return settings;
}

FormatSettings::FormatSettings() {
    loadFromSystem();
}

void FormatSettings::loadFromSystem() {
    const QLocale locale = QLocale::system();
    m_decimal = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
    m_thousand = locale.groupSeparator().isEmpty() ? QLatin1Char(',') : locale.groupSeparator().at(0);
    // The separator between the numeric parts of the short date; locales that write the month as
    // a word (the C locale's "d MMM yyyy") have none, and '/' stands in.
    m_dateSeparator = QLatin1Char('/');
    // The first separator found wins: a short format of "dd.MM.yyyy" gives '.'.
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat)) {
        if (c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-')) {
            m_dateSeparator = c;
            break;
        }
    }
    m_shortDate = QStringLiteral("dd/MM/yyyy");
    m_longMonthNames.clear();
    for (int month = 1; month <= 12; ++month)
        m_longMonthNames.append(locale.standaloneMonthName(month, QLocale::LongFormat));
}

QString FormatSettings::formatDate(const QDate& date) const {
    if (!date.isValid())
        return {};
    QString text = date.toString(m_shortDate);
    // With '.' as separator, 5 March 2024 is first written "05/03/2024" and then becomes
    // "05.03.2024".
    if (m_dateSeparator != QLatin1Char('/'))
        text.replace(QLatin1Char('/'), m_dateSeparator);
    return text;
}

QString FormatSettings::formatDateTime(const QDateTime& value) const {
    if (!value.isValid())
        return {};
    const QString date = formatDate(value.date());
    // A time of exactly midnight counts as a pure date, which is how date-only values are held.
    if (value.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + value.time().toString(QStringLiteral("HH:mm:ss"));
}

QDate FormatSettings::parseDate(const QString& text) const {
    QString pattern = m_shortDate;
    if (m_dateSeparator != QLatin1Char('/'))
        pattern.replace(QLatin1Char('/'), m_dateSeparator);
    return QDate::fromString(text.trimmed(), pattern);
}

} // namespace korva::db
