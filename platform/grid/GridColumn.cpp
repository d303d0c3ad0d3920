/*
 * Builds a column, turning a width of 0 or less into DefaultWidth, and sets its summary kind and
 * format together.
 */
#include "GridColumn.h"

#include <utility>

namespace korva::grid {

GridColumn::GridColumn(QString caption, QString fieldName, int width)
    : m_caption(std::move(caption))
    , m_fieldName(std::move(fieldName))
    , m_width(width > 0 ? width : DefaultWidth) {}

void GridColumn::setSummary(SummaryKind kind, const QString& format) {
    m_summaryKind = kind;
    m_summaryFormat = format;
}

} // namespace korva::grid
