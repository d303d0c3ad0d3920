/*
 * Gives typed access to one column of the query's current record. A field stores no value of its
 * own: each read goes to the RecordAccess by column index, so the result follows the record that
 * is current at that moment. Writes are converted to the field's kind before they reach the
 * record. Text comes out by two routes, plainText for the bare value and displayTextOf, which
 * tries the display format first and falls back to plainText.
 */
#include "Field.h"

#include "DatabaseError.h"
#include "DisplayFormat.h"
#include "FieldConversion.h"
#include "FormatSettings.h"
#include "RecordAccess.h"

#include <cmath>

namespace korva::db {

Field::Field(RecordAccess& record, QString name, FieldKind kind, int index)
    : m_record(&record)
    , m_name(std::move(name))
    , m_kind(kind)
    , m_index(index) {}

QVariant Field::value() const {
    return m_record->currentValue(m_index);
}
QVariant Field::oldValue() const {
    return m_record->originalValue(m_index);
}
bool Field::isNull() const {
    return !value().isValid();
}

// A number field already holds a double; other kinds go through toNumber, which throws
// DataSetError for text that is not a number.
double Field::asDouble() const {
    const QVariant v = value();
    if (!v.isValid())
        return 0.0;
    if (m_kind == FieldKind::Number)
        return v.toDouble();
    return FieldConversion::toNumber(v, m_name);
}

qint64 Field::asInteger() const {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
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
    m_record->setCurrentValue(m_index, convert(value));
}

bool Field::isModifiedLargeObject() const {
    return m_kind == FieldKind::LargeObject && m_record->isLargeObjectModified(m_index);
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

QString Field::plainText(const QVariant& value, FieldKind kind) {
    if (!value.isValid())
        return {};
    switch (kind) {
    case FieldKind::Number: {
        const double number = value.toDouble();
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives 0.3, and 2.0 gives 2.
        QString text = QString::number(number, 'g', 15);
        if (text.contains(QLatin1Char('e')))
            text = QString::number(number, 'f', 0);
        // QString::number writes '.' in every locale, so the workstation's separator is put in
        // last.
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
