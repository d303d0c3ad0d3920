#pragma once

#include "DataSetRow.h"
#include "DbExport.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace korva::db {

class Connection;
class UpdateSql;

//! Writes one cached change through an update object: its insert, modify or delete statement by the
//! change's kind, with ":NAME" bound to the field's new value and ":OLD_NAME" to the value the row
//! had when read. A modify or delete that touches no row means another user changed the record.
class KORVA_DB_EXPORT UpdateWriter {
public:
    //! A field's column by name (letter case ignored), -1 when there is none.
    using FieldIndex = std::function<int(const QString& name)>;

    //! owner names the dataset in error messages.
    UpdateWriter(Connection& connection, const UpdateSql& updateObject, FieldIndex fieldIndex, QString owner);

    void write(const DataSetRow& row) const;

private:
    std::optional<QVariant> lookup(const QString& name, const DataSetRow& row) const;

    Connection& m_connection;
    const UpdateSql& m_updateObject;
    FieldIndex m_fieldIndex;
    QString m_owner;
};

} // namespace korva::db
