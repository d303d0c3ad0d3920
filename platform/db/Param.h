#pragma once

#include "DbExport.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace korva::db {

//! A named parameter of a statement. Numbers travel as doubles, dates as date-times, texts as
//! strings; a parameter that was never given a value is an error when the statement runs.
class KORVA_DB_EXPORT Param {
public:
    enum class Kind { Unset, Null, Number, DateTime, Text, Bytes };

    explicit Param(QString name)
        : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }
    Kind kind() const { return m_kind; }
    const QVariant& value() const { return m_value; }
    bool isBound() const { return m_kind != Kind::Unset; }

    void setNumber(double value);
    void setDateTime(const QDateTime& value);
    void setDate(const QDate& value) { setDateTime(QDateTime(value, QTime(0, 0))); }
    void setText(const QString& value);
    void setBytes(const QByteArray& value);
    void setNull();
    //! Binds by the value's own type: numbers of any width become doubles; a null variant binds null.
    void setValue(const QVariant& value);
    void clear();

private:
    QString m_name;
    Kind m_kind = Kind::Unset;
    QVariant m_value;
};

} // namespace korva::db
