/*
 * Packs each row's values into two parallel arrays, a tag and an 8-byte payload per cell, and
 * rebuilds a QVariant from the pair on request. The payload is the value itself for a number, an
 * index into a side list for a date-time or other value, or a place in the shared character buffer
 * for a text. Cells are found by position alone, so every value must add exactly one tag and one
 * payload.
 */
#include "RowBlock.h"

#include <QString>
#include <bit>
#include <stdexcept>

namespace korva::db {

void RowBlock::append(const std::vector<QVariant>& values) {
    if (values.size() != static_cast<size_t>(m_columns))
        throw std::invalid_argument("RowBlock::append: the row does not have the block's columns");
    for (const QVariant& value : values)
        appendCell(value);
    // Rows without columns add no tags, so count() has nothing to divide and relies on this
    // counter.
    if (m_columns == 0)
        ++m_rows;
}

void RowBlock::appendCell(const QVariant& value) {
    const int type = value.metaType().id();
    if (!value.isValid()) {
        m_tags.push_back(Tag::Null);
        m_cells.push_back(0);
    } else if (value.isNull()) {
        // A typed null keeps its type: it is kept as it came.
        m_tags.push_back(Tag::Other);
        // The size before the push is the index the value is about to get.
        m_cells.push_back(m_others.size());
        m_others.push_back(value);
    } else if (type == QMetaType::Double) {
        m_tags.push_back(Tag::Number);
        m_cells.push_back(std::bit_cast<quint64>(value.toDouble()));
    } else if (type == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(value.constData());
        // A null and an empty text both have length 0, so only the tag can tell them apart.
        if (text.isNull()) {
            m_tags.push_back(Tag::NullText);
            m_cells.push_back(0);
        } else if (m_text.size() + static_cast<size_t>(text.size()) > 0xffffffffu) {
            // Offset and length share one cell; beyond that the text is kept whole.
            m_tags.push_back(Tag::Other);
            m_cells.push_back(m_others.size());
            m_others.push_back(value);
        } else {
            const auto offset = static_cast<quint64>(m_text.size());
            const auto length = static_cast<quint64>(text.size());
            m_text.insert(m_text.end(), reinterpret_cast<const char16_t*>(text.constData()),
                          reinterpret_cast<const char16_t*>(text.constData()) + text.size());
            m_tags.push_back(Tag::Text);
            // Offset 5 and length 3 give 0x0000000500000003; the size check above keeps both
            // halves within 32 bits.
            m_cells.push_back((offset << 32) | length);
        }
    } else if (type == QMetaType::QDateTime) {
        m_tags.push_back(Tag::DateTime);
        m_cells.push_back(m_dateTimes.size());
        m_dateTimes.push_back(*static_cast<const QDateTime*>(value.constData()));
    } else {
        m_tags.push_back(Tag::Other);
        m_cells.push_back(m_others.size());
        m_others.push_back(value);
    }
}

QVariant RowBlock::value(int row, int column) const {
    // With 3 columns, row 2 and column 1 give cell 7; the caller keeps both in range.
    const auto cell = static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
    const quint64 payload = m_cells[cell];
    switch (m_tags[cell]) {
    case Tag::Null:
        return {};
    case Tag::Number:
        return QVariant(std::bit_cast<double>(payload));
    case Tag::Text: {
        const auto length = static_cast<qsizetype>(payload & 0xffffffffu);
        // While m_text is empty its data pointer may be null, and a QString built from that would
        // be null instead of empty.
        if (length == 0)
            return QVariant(QString(QLatin1String("")));
        return QVariant(QString(reinterpret_cast<const QChar*>(m_text.data() + (payload >> 32)), length));
    }
    case Tag::NullText:
        return QVariant(QString());
    case Tag::DateTime:
        return QVariant(m_dateTimes[static_cast<size_t>(payload)]);
    case Tag::Other:
        return m_others[static_cast<size_t>(payload)];
    }
    return {};
}

// Contents stay in place, so stored offsets and indexes remain valid.
void RowBlock::seal() {
    m_tags.shrink_to_fit();
    m_cells.shrink_to_fit();
    m_text.shrink_to_fit();
    m_dateTimes.shrink_to_fit();
    m_others.shrink_to_fit();
}

} // namespace korva::db
