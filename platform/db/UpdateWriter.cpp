/*
 * Picks the SQL for a cached change by its status, runs it with parameters resolved by name
 * against the row, and checks how many rows it touched. write() passes lookup() to StatementRunner
 * as a callback; a name that matches no field yields nullopt, which stays distinct from a null
 * value. The connection and the update object are held by reference and must outlive the writer.
 */
#include "UpdateWriter.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "StatementRunner.h"
#include "UpdateSql.h"

namespace korva::db {

UpdateWriter::UpdateWriter(Connection& connection, const UpdateSql& updateObject, FieldIndex fieldIndex,
                           QString owner)
    : m_connection(connection)
    , m_updateObject(updateObject)
    , m_fieldIndex(std::move(fieldIndex))
    , m_owner(std::move(owner)) {}

std::optional<QVariant> UpdateWriter::lookup(const QString& name, const DataSetRow& row) const {
    const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
    const QString fieldName = old ? name.mid(4) : name;
    int index = m_fieldIndex(fieldName);
    // The stripped name wins: "OLD_CODE" means the original value of CODE if that field exists,
    // and only otherwise the current value of a field named OLD_CODE.
    if (index < 0 && old) {
        index = m_fieldIndex(name); // a field really called OLD_something
        if (index >= 0)
            return row.values[static_cast<size_t>(index)];
    }
    if (index < 0)
        return std::nullopt;
    if (old) {
        // An inserted row was never read, so its old values are null.
        if (row.change->status == UpdateStatus::Inserted)
            return QVariant();
        return row.change->original[static_cast<size_t>(index)];
    }
    return row.values[static_cast<size_t>(index)];
}

void UpdateWriter::write(const DataSetRow& row) const {
    const UpdateStatus status = row.change->status;
    const Statement& statement = status == UpdateStatus::Inserted   ? m_updateObject.insertSql
                                 : status == UpdateStatus::Modified ? m_updateObject.modifySql
                                                                    : m_updateObject.deleteSql;
    const QString text = statement.text(m_connection.dialect());
    if (text.trimmed().isEmpty())
        throw DataSetError(
            QStringLiteral("%1: the update object has no statement for this change").arg(m_owner));
    const int affected =
        StatementRunner::execute(m_connection, text, [&](const QString& n) { return lookup(n, row); });
    if (status != UpdateStatus::Inserted && affected == 0)
        throw DatabaseError(
            QStringLiteral("Update failed: the record was changed or deleted by another user"), text);
}

} // namespace korva::db
