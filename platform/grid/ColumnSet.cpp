/*
 * Holds a grid's columns in one flat list, with bands as spans over it, and works out pixel widths
 * and movement between visible columns. widths() goes through the stages in a fixed order: own
 * widths, band widths, fit to the available width, then content minimums, so a later stage can
 * override an earlier one. Content widths are stored separately through setContentWidth() and
 * count as 0 until set.
 */
#include "ColumnSet.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace korva::grid {

namespace {

// Scales the widths at indexes so that they add up to target, by cumulative rounding.
void scaleTo(std::vector<int>& widths, const std::vector<int>& indexes, int target) {
    long long total = 0;
    for (const int i : indexes)
        total += widths[static_cast<size_t>(i)];
    // With nothing to scale or no room to fill, the widths stay as they are; this also keeps the
    // division below from a zero total.
    if (total <= 0 || target <= 0 || indexes.empty())
        return;
    // Rounding the running edge instead of each width makes the sum exactly target: three columns
    // of 10 scaled to 100 get edges 33, 67 and 100, hence widths 33, 34 and 33.
    long long cumulative = 0;
    int placed = 0;
    for (const int i : indexes) {
        cumulative += widths[static_cast<size_t>(i)];
        const auto edge = static_cast<int>(std::llround(static_cast<double>(cumulative) * target / total));
        widths[static_cast<size_t>(i)] = edge - placed;
        placed = edge;
    }
}

} // namespace

ColumnSet::ColumnSet(std::vector<GridColumn> columns)
    : m_columns(std::move(columns)) {}

void ColumnSet::setBandCaption(int band, const QString& caption) {
    if (band >= 0 && band < static_cast<int>(m_bands.size()))
        m_bands[static_cast<size_t>(band)].caption = caption;
}

ColumnSet::ColumnSet(const std::vector<GridBand>& bands) {
    for (const GridBand& band : bands) {
        // count() is read before the band's columns are appended, so it is the index of the band's
        // first column.
        m_bands.push_back(BandSpan{band.caption(), count(), static_cast<int>(band.columns().size())});
        m_bandWidths.push_back(band.width());
        m_columns.insert(m_columns.end(), band.columns().begin(), band.columns().end());
    }
}

int ColumnSet::bandOf(int column) const {
    for (size_t b = 0; b < m_bands.size(); ++b) {
        const BandSpan& span = m_bands[b];
        if (column >= span.firstColumn && column < span.firstColumn + span.columnCount)
            return static_cast<int>(b);
    }
    return -1;
}

int ColumnSet::indexOfField(const QString& fieldName) const {
    for (int i = 0; i < count(); ++i) {
        if (at(i).fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::vector<int> ColumnSet::widths(ColumnSizing sizing, int availableWidth) const {
    std::vector<int> result;
    result.reserve(m_columns.size());
    std::vector<int> visible;
    for (int i = 0; i < count(); ++i) {
        // Hidden columns keep an entry of 0, so that positions in the result match column indexes.
        result.push_back(at(i).isVisible() ? at(i).width() : 0);
        if (at(i).isVisible())
            visible.push_back(i);
    }
    for (size_t b = 0; b < m_bands.size(); ++b) {
        std::vector<int> inBand;
        for (int c = m_bands[b].firstColumn; c < m_bands[b].firstColumn + m_bands[b].columnCount; ++c) {
            if (at(c).isVisible())
                inBand.push_back(c);
        }
        // Only the band's visible columns share its width, so hiding one widens the others; a band
        // width of 0 leaves them alone.
        if (m_bandWidths[b] > 0)
            scaleTo(result, inBand, m_bandWidths[b]);
    }
    if (sizing == ColumnSizing::FitToWidth && availableWidth > 0)
        scaleTo(result, visible, availableWidth);
    // A target of 0 means no limit: columns are raised to their content and nothing is taken back.
    raiseToContent(result, visible, sizing == ColumnSizing::FitToWidth ? availableWidth : 0);
    return result;
}

void ColumnSet::setContentWidth(int column, int width) {
    if (column < 0 || column >= count())
        return;
    if (m_contentWidths.size() < m_columns.size())
        m_contentWidths.resize(m_columns.size(), 0);
    m_contentWidths[static_cast<size_t>(column)] = std::max(0, width);
}

int ColumnSet::contentWidth(int column) const {
    return column >= 0 && static_cast<size_t>(column) < m_contentWidths.size()
               ? m_contentWidths[static_cast<size_t>(column)]
               : 0;
}

// Widths 50 and 100 with contents 80 and 40 and a target of 150 first become 80 and 100, which is
// 30 too many; only the second has spare room, so the result is 80 and 70.
void ColumnSet::raiseToContent(std::vector<int>& widths, const std::vector<int>& visible, int target) const {
    long long total = 0;
    for (const int i : visible) {
        int& width = widths[static_cast<size_t>(i)];
        width = std::max(width, contentWidth(i));
        total += width;
    }
    if (target <= 0 || total <= target)
        return;
    // The columns wider than their content give up their spare room, in proportion to it.
    long long spare = 0;
    for (const int i : visible)
        spare += widths[static_cast<size_t>(i)] - contentWidth(i);
    // When the spare room falls short of the excess, each visible column ends at its content width
    // and the sum stays above target.
    const long long taken = std::min(spare, total - target);
    if (taken <= 0)
        return;
    long long cumulative = 0;
    long long given = 0;
    for (const int i : visible) {
        const int room = widths[static_cast<size_t>(i)] - contentWidth(i);
        cumulative += room;
        const auto edge =
            static_cast<long long>(std::llround(static_cast<double>(cumulative) * taken / spare));
        widths[static_cast<size_t>(i)] -= static_cast<int>(edge - given);
        given = edge;
    }
}

int ColumnSet::firstVisible() const {
    for (int i = 0; i < count(); ++i) {
        if (at(i).isVisible())
            return i;
    }
    return -1;
}

int ColumnSet::nextVisible(int from, bool wrap) const {
    for (int i = from + 1; i < count(); ++i) {
        if (at(i).isVisible())
            return i;
    }
    if (wrap)
        return firstVisible();
    // Without wrapping, the last visible column is its own successor; a hidden or out-of-range
    // start falls back to the first visible one.
    return from >= 0 && from < count() && at(from).isVisible() ? from : firstVisible();
}

int ColumnSet::priorVisible(int from, bool wrap) const {
    // Capping at count() keeps the first index tried within the list when from lies beyond the
    // end.
    for (int i = std::min(from, count()) - 1; i >= 0; --i) {
        if (at(i).isVisible())
            return i;
    }
    if (wrap) {
        for (int i = count() - 1; i >= 0; --i) {
            if (at(i).isVisible())
                return i;
        }
        return -1;
    }
    return from >= 0 && from < count() && at(from).isVisible() ? from : firstVisible();
}

} // namespace korva::grid
