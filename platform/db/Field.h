#pragma once

#include "DbExport.h"
#include "FieldConversion.h"
#include "FieldKind.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace korva::db {

class RecordAccess;

//! One column of a query, read and written through the query's current record. Values are held
//! in the field's kind: a double, a date-time, a string or a byte array; null is an invalid QVariant.
class KORVA_DB_EXPORT Field {
public:
    Field(RecordAccess& record, QString name, FieldKind kind, int index);

    const QString& name() const { return m_name; }
    FieldKind kind() const { return m_kind; }
    int index() const { return m_index; }

    //! The current record's value (the edit buffer while editing or inserting).
    QVariant value() const;
    //! The value the current record had when read from the server, before cached changes.
    QVariant oldValue() const;
    bool isNull() const;

    double asDouble() const;
    //! Rounded to the nearest whole number; null reads as 0.
    qint64 asInteger() const;
    //! Null reads as empty text; numbers without a fraction show no decimals; dates in the module's
    //! short date pattern.
    QString asString() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    //! Converts to the field's kind; throws DataSetError naming the field when it cannot.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

    //! For large objects: whether the content was changed in the current record.
    bool isModifiedLargeObject() const;

    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    //! The value as a grid shows it, through the display format.
    QString displayText() const;
    //! Text of a value of this field's kind, through the display format.
    QString displayTextOf(const QVariant& value) const;

    //! Converts any value to this kind; throws DataSetError when it cannot.
    QVariant convert(const QVariant& value) const { return FieldConversion::convert(value, m_kind, m_name); }
    static QString plainText(const QVariant& value, FieldKind kind);

private:
    RecordAccess* m_record;
    QString m_name;
    FieldKind m_kind;
    int m_index;
    QString m_displayFormat;
};

} // namespace korva::db
