#pragma once

#include "DataSetRow.h"
#include "DbExport.h"

#include <QVariant>
#include <vector>

namespace korva::db {

//! The values of the record being edited or inserted, kept apart from the row until the record is
//! posted, with the large objects written to since the edit began.
class KORVA_DB_EXPORT EditBuffer {
public:
    //! Starts from a row's values; large objects already changed in the row (its change, when
    //! it has one) stay changed.
    void startEdit(std::vector<QVariant> values, const RowChange* change);
    //! Starts an empty record of columns fields.
    void startInsert(size_t columns);
    void clear() { m_values.clear(); }

    const QVariant& value(int column) const { return m_values[static_cast<size_t>(column)]; }
    void setValue(int column, const QVariant& value, bool largeObject);
    bool isLargeObjectModified(int column) const {
        return m_largeObjectModified[static_cast<size_t>(column)];
    }
    const std::vector<bool>& largeObjectModified() const { return m_largeObjectModified; }

    //! The edited values, leaving the buffer empty.
    std::vector<QVariant> takeValues();

private:
    std::vector<QVariant> m_values;
    std::vector<bool> m_largeObjectModified;
};

} // namespace korva::db
