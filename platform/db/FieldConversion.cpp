/*
 * Turns loosely typed values into the one representation each field kind uses, or throws
 * DataSetError with the field's name. convert settles null first and then works by target kind,
 * handing numbers to toNumber. Text input is read with the separators held in FormatSettings, so
 * the same text can be accepted or refused depending on those settings.
 */
#include "FieldConversion.h"

#include "DatabaseError.h"
#include "FormatSettings.h"

#include <QDateTime>

namespace korva::db {

double FieldConversion::toNumber(const QVariant& value, const QString& fieldName) {
    if (value.metaType().id() == QMetaType::QString) {
        QString text = value.toString().trimmed();
        text.replace(FormatSettings::instance().decimalSeparator(), QLatin1Char('.'));
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            throw DataSetError(
                QStringLiteral("Field %1: '%2' is not a valid number").arg(fieldName, value.toString()));
        return number;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw DataSetError(QStringLiteral("Field %1: the value is not a valid number").arg(fieldName));
    return number;
}

QVariant FieldConversion::convert(const QVariant& value, FieldKind kind, const QString& fieldName) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case FieldKind::Number:
        // Blank text means null here; toNumber itself would throw on it.
        if (value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        return toNumber(value, fieldName);
    case FieldKind::DateTime: {
        const int type = value.metaType().id();
        if (type == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? value : QVariant();
        if (type == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        if (type == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return {};
            const QDate date = FormatSettings::instance().parseDate(text);
            // Text that does not parse leaves this block and reaches the throw below, as do values
            // of unsupported types.
            if (date.isValid())
                return QDateTime(date, QTime(0, 0));
        }
        throw DataSetError(
            QStringLiteral("Field %1: '%2' is not a valid date").arg(fieldName, value.toString()));
    }
    case FieldKind::Text:
        return value.toString();
    case FieldKind::LargeObject:
        // Text is stored as UTF-8, the encoding Field::plainText assumes when it reads a large
        // object back.
        if (value.metaType().id() == QMetaType::QString)
            return value.toString().toUtf8();
        return value.toByteArray();
    }
    return {};
}

} // namespace korva::db
