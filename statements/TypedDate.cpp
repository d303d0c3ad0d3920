#include "TypedDate.h"

#include "platform/db/FormatSettings.h"

namespace korva::search {

QString TypedDate::pattern() {
    const db::FormatSettings& settings = db::FormatSettings::instance();
    // Qt's "d" and "M" read one digit or two when parsing; "dd" and "MM" insist on two.
    QString pattern = settings.shortDatePattern();
    pattern.replace(QStringLiteral("dd"), QStringLiteral("d"));
    pattern.replace(QStringLiteral("MM"), QStringLiteral("M"));
    if (settings.dateSeparator() != QLatin1Char('/'))
        pattern.replace(QLatin1Char('/'), settings.dateSeparator());
    return pattern;
}

QDate TypedDate::parse(const QString& text) {
    return QDate::fromString(text.trimmed(), pattern());
}

} // namespace korva::search
