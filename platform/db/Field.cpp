#include "Field.h"

#include "DatabaseError.h"
#include "DisplayFormat.h"
#include "FormatSettings.h"
#include "Query.h"

#include <cmath>

namespace korva::db {

Field::Field(Query& query, QString name, FieldKind kind, int index)
    : m_query(&query)
    , m_name(std::move(name))
    , m_kind(kind)
    , m_index(index) {}

QVariant Field::value() const {
    return m_query->currentValue(m_index);
}
QVariant Field::oldValue() const {
    return m_query->originalValue(m_index);
}
bool Field::isNull() const {
    return !value().isValid();
}

double Field::asDouble() const {
    const QVariant v = value();
    if (!v.isValid())
        return 0.0;
    if (m_kind == FieldKind::Number)
        return v.toDouble();
    return convertNumber(v, m_name);
}

qint64 Field::asInteger() const {
    return std::llround(asDouble());
}

QString Field::asString() const {
    return plainText(value(), m_kind);
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (!v.isValid())
        return {};
    return m_kind == FieldKind::DateTime ? v.toDateTime() : convert(v).toDateTime();
}

QByteArray Field::asBytes() const {
    const QVariant v = value();
    if (m_kind == FieldKind::Text)
        return v.toString().toUtf8();
    return v.toByteArray();
}

void Field::setValue(const QVariant& value) {
    m_query->setCurrentValue(m_index, convert(value));
}

bool Field::isModifiedLargeObject() const {
    return m_kind == FieldKind::LargeObject && m_query->isLargeObjectModified(m_index);
}

QString Field::displayText() const {
    return displayTextOf(value());
}

QString Field::displayTextOf(const QVariant& value) const {
    if (!value.isValid())
        return {};
    if (m_kind == FieldKind::Number && !m_displayFormat.isEmpty())
        return DisplayFormat::formatNumber(value.toDouble(), m_displayFormat, FormatSettings::instance());
    if (m_kind == FieldKind::DateTime && !m_displayFormat.isEmpty())
        return value.toDateTime().toString(m_displayFormat);
    return plainText(value, m_kind);
}

double Field::convertNumber(const QVariant& value, const QString& fieldName) {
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

QVariant Field::convertValue(const QVariant& value, FieldKind kind, const QString& fieldName) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case FieldKind::Number:
        if (value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        return convertNumber(value, fieldName);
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
            if (date.isValid())
                return QDateTime(date, QTime(0, 0));
        }
        throw DataSetError(
            QStringLiteral("Field %1: '%2' is not a valid date").arg(fieldName, value.toString()));
    }
    case FieldKind::Text:
        return value.toString();
    case FieldKind::LargeObject:
        if (value.metaType().id() == QMetaType::QString)
            return value.toString().toUtf8();
        return value.toByteArray();
    }
    return {};
}

QString Field::plainText(const QVariant& value, FieldKind kind) {
    if (!value.isValid())
        return {};
    switch (kind) {
    case FieldKind::Number: {
        const double number = value.toDouble();
        QString text = QString::number(number, 'g', 15);
        if (text.contains(QLatin1Char('e')))
            text = QString::number(number, 'f', 0);
        return text.replace(QLatin1Char('.'), FormatSettings::instance().decimalSeparator());
    }
    case FieldKind::DateTime:
        return FormatSettings::instance().formatDateTime(value.toDateTime());
    case FieldKind::Text:
        return value.toString();
    case FieldKind::LargeObject:
        return QString::fromUtf8(value.toByteArray());
    }
    return {};
}

} // namespace korva::db
