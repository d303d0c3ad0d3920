/*
 * Folds cell values into a running footer figure that can be read at any time.
 */
#include "SummaryTotal.h"

namespace korva::grid {

void SummaryTotal::add(const QVariant& value) {
    if (!value.isValid())
        return;
    ++m_count;
    // A valid value that cannot convert to a number adds 0 here.
    if (m_kind == SummaryKind::Sum)
        m_sum += value.toDouble();
}

double SummaryTotal::result() const {
    switch (m_kind) {
    case SummaryKind::Sum:
        return static_cast<double>(m_sum);
    case SummaryKind::Count:
        return static_cast<double>(m_count);
    case SummaryKind::None:
        break;
    }
    return 0;
}

} // namespace korva::grid
