/*
 * Computes the footer texts of all columns in one go and keeps them in m_texts, where no value
 * means stale. text() fills it on demand, and a new query or column set drops it, which also keeps
 * its size equal to that of m_columns.
 */
#include "FooterSummaries.h"

#include "SummaryTotal.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"

namespace korva::grid {

void FooterSummaries::setQuery(db::Query* query) {
    m_query = query;
    invalidate();
}

void FooterSummaries::setColumns(const std::vector<GridColumn>& columns) {
    m_columns = columns;
    invalidate();
}

bool FooterSummaries::hasSummaries() const {
    for (const GridColumn& c : m_columns) {
        if (c.summaryKind() != SummaryKind::None)
            return true;
    }
    return false;
}

QString FooterSummaries::text(int column) {
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    if (!m_texts)
        compute();
    return (*m_texts)[static_cast<size_t>(column)];
}

QString FooterSummaries::format(SummaryKind kind, double value, const QString& displayFormat) {
    if (kind == SummaryKind::None)
        return {};
    return db::DisplayFormat::formatNumber(value, displayFormat, db::FormatSettings::instance());
}

void FooterSummaries::compute() {
    std::vector<QString> texts(m_columns.size());
    db::Query* query = m_query;
    if (query && query->isActive() && hasSummaries()) {
        query->fetchAll();
        const int rows = query->fetchedCount();
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const GridColumn& column = m_columns[c];
            if (column.summaryKind() == SummaryKind::None)
                continue;
            const int field = query->fieldIndex(column.fieldName());
            SummaryTotal total(column.summaryKind());
            // A column without a field in the query adds a valid 0 for each row, so a count over 3
            // rows still gives 3.
            for (int row = 0; row < rows; ++row)
                total.add(field < 0 ? QVariant(0) : query->valueAt(row, field));
            texts[c] = format(column.summaryKind(), total.result(), column.summaryFormat());
        }
    }
    // Stored last, so an exception while fetching leaves m_texts unset and the next text()
    // computes again.
    m_texts = std::move(texts);
}

} // namespace korva::grid
