/*
 * Holds the values of the row being edited or inserted, with a flag per column for large objects
 * written.
 */
#include "EditBuffer.h"

namespace korva::db {

void EditBuffer::startEdit(std::vector<QVariant> values, const RowChange* change) {
    m_values = std::move(values);
    // Flags from an earlier uncommitted edit carry over, because recordPost replaces the row's
    // stored flags with the ones it is given.
    if (change && !change->largeObjectModified.empty())
        m_largeObjectModified = change->largeObjectModified;
    else
        m_largeObjectModified.assign(m_values.size(), false);
}

void EditBuffer::startInsert(size_t columns) {
    m_values.assign(columns, QVariant());
    m_largeObjectModified.assign(columns, false);
}

void EditBuffer::setValue(int column, const QVariant& value, bool largeObject) {
    m_values[static_cast<size_t>(column)] = value;
    if (largeObject)
        m_largeObjectModified[static_cast<size_t>(column)] = true;
}

std::vector<QVariant> EditBuffer::takeValues() {
    std::vector<QVariant> values = std::move(m_values);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    m_values.clear();
    return values;
}

} // namespace korva::db
