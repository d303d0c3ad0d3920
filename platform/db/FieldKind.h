#pragma once

#include <QMetaType>

namespace korva::db {

//! What a field holds. Numbers are doubles, dates are date-times, large objects are byte arrays.
enum class FieldKind { Number, DateTime, Text, LargeObject };

//! Whether values of a Qt type are numbers (and so travel as doubles).
inline bool isNumberType(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace korva::db
