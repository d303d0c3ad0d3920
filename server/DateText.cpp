/*
 * Converts dates to and from text by fixed patterns; a text of 10 characters is read as a date at
 * midnight.
 */
#include "DateText.h"

namespace korva::server {

QString dateToText(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime dateFromText(const QString& text) {
    if (text.size() == 10)
        return QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace korva::server
