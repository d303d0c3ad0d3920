#pragma once

#include "DbExport.h"
#include "FieldKind.h"

#include <QString>
#include <QVariant>

namespace korva::db {

//! Values brought to a field's kind: a double, a date-time, a string or a byte array; null and
//! empty text become an invalid QVariant. Texts of numbers use the workstation's decimal separator,
//! texts of dates its short date pattern.
class KORVA_DB_EXPORT FieldConversion {
public:
    //! Throws DataSetError naming the field when the value cannot take the kind.
    static QVariant convert(const QVariant& value, FieldKind kind, const QString& fieldName);
    static double toNumber(const QVariant& value, const QString& fieldName);
};

} // namespace korva::db
