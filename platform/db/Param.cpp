/*
 * Stores a parameter's value together with the kind it is to be bound as. The typed setters set
 * both at once, and setValue picks a setter from the variant's own type. Null and unset both hold
 * an invalid variant, so only the kind tells them apart.
 */
#include "Param.h"

#include "DatabaseError.h"
#include "FieldKind.h"

namespace korva::db {

void Param::setNumber(double value) {
    m_kind = Kind::Number;
    m_value = value;
}

void Param::setDateTime(const QDateTime& value) {
    // An invalid date also ends here through setDate, and so binds null.
    if (!value.isValid()) {
        setNull();
        return;
    }
    m_kind = Kind::DateTime;
    m_value = value;
}

void Param::setText(const QString& value) {
    m_kind = Kind::Text;
    m_value = value;
}

void Param::setBytes(const QByteArray& value) {
    m_kind = Kind::Bytes;
    m_value = value;
}

void Param::setNull() {
    m_kind = Kind::Null;
    m_value = QVariant();
}

void Param::clear() {
    m_kind = Kind::Unset;
    m_value = QVariant();
}

void Param::setValue(const QVariant& value) {
    if (value.isNull() || !value.isValid()) {
        setNull();
        return;
    }
    // isNumberType does not list Bool, so it is tested here; true is bound as 1.
    if (isNumberType(value.metaType()) || value.metaType().id() == QMetaType::Bool) {
        setNumber(value.toDouble());
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        setDateTime(value.toDateTime());
        return;
    case QMetaType::QDate:
        setDate(value.toDate());
        return;
    case QMetaType::QByteArray:
        setBytes(value.toByteArray());
        return;
    case QMetaType::QString:
        setText(value.toString());
        return;
    default:
        // Other types are refused when they are assigned, with the parameter's name in the
        // message.
        throw DataSetError(QStringLiteral("Parameter %1: a value of type %2 cannot be bound")
                               .arg(m_name, QString::fromLatin1(value.metaType().name())));
    }
}

} // namespace korva::db
