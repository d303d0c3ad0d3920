#pragma once

#include "DbExport.h"
#include "FieldKind.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace korva::db {

//! Turns the values a server sends into the kinds of a result's columns: numbers as doubles,
//! dates as date-times (the stand-in's "YYYY-MM-DD HH:MM:SS" text included), texts as strings and
//! large objects as byte arrays; null stays an invalid QVariant. Until the kinds are known, values
//! pass unchanged.
class KORVA_DB_EXPORT ValueDecoder {
public:
    ValueDecoder() = default;
    //! owner names the dataset in error messages.
    ValueDecoder(std::vector<FieldKind> kinds, QStringList names, QString owner);

    bool ready() const { return !m_kinds.empty(); }
    //! The column's kind; only once ready().
    FieldKind kind(int column) const { return m_kinds[static_cast<size_t>(column)]; }
    //! Throws DataSetError naming the field when the value is not of the column's kind.
    QVariant decode(int column, const QVariant& raw) const;

private:
    QVariant decodeNumber(int column, const QVariant& raw) const;
    QVariant decodeDateTime(int column, const QVariant& raw) const;

    std::vector<FieldKind> m_kinds;
    QStringList m_names;
    QString m_owner;
};

} // namespace korva::db
