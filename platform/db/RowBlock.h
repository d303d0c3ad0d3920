#pragma once

#include "DbExport.h"

#include <QDateTime>
#include <QVariant>
#include <QtGlobal>
#include <vector>

namespace korva::db {

//! A run of rows read from a server, their cells packed by what they hold instead of one QVariant
//! each: numbers as doubles in an 8-byte cell, texts side by side in one character buffer,
//! date-times in a list of their own, anything else as the QVariant it came as. A large result so
//! costs little more memory than its values, with no allocation per row or per cell. value() gives
//! back exactly the QVariant that was appended (type, null and empty texts included).
class KORVA_DB_EXPORT RowBlock {
public:
    explicit RowBlock(int columns)
        : m_columns(columns) {}

    int count() const { return m_columns == 0 ? m_rows : static_cast<int>(m_tags.size()) / m_columns; }
    //! Appends a row of exactly as many values as the block has columns.
    void append(const std::vector<QVariant>& values);
    QVariant value(int row, int column) const;
    //! Gives back the room kept for rows that will not come.
    void seal();

private:
    enum class Tag : quint8 { Null, Number, Text, NullText, DateTime, Other };

    void appendCell(const QVariant& value);

    int m_columns = 0;
    int m_rows = 0; // counted apart only for rows without columns
    std::vector<Tag> m_tags;
    std::vector<quint64> m_cells;
    std::vector<char16_t> m_text;
    std::vector<QDateTime> m_dateTimes;
    std::vector<QVariant> m_others;
};

} // namespace korva::db
