#include "ApportionmentFlowLabels.h"

#include <algorithm>
#include <numeric>

namespace korva::costing {

namespace {

int commonPrefix(const QString& a, const QString& b) {
    const qsizetype length = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < length && a.at(i) == b.at(i))
        ++i;
    return static_cast<int>(i);
}

// Characters kept before the point of difference, so that the distinct part reads in context
// ("…2.01.003" rather than "…3").
constexpr int Context = 5;

} // namespace

ApportionmentFlowLabels::ApportionmentFlowLabels(std::vector<QString> captions)
    : m_captions(std::move(captions))
    , m_distinctFrom(m_captions.size(), 0) {
    // In sorted order the caption most like each one is beside it, so one pass over neighbours
    // finds every node's point of difference (the large data sets have thousands of nodes).
    std::vector<std::size_t> order(m_captions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [this](std::size_t a, std::size_t b) { return m_captions[a] < m_captions[b]; });
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
        const int shared = commonPrefix(m_captions[order[k]], m_captions[order[k + 1]]);
        m_distinctFrom[order[k]] = std::max(m_distinctFrom[order[k]], shared);
        m_distinctFrom[order[k + 1]] = std::max(m_distinctFrom[order[k + 1]], shared);
    }
}

QString ApportionmentFlowLabels::shown(int node, const QFontMetricsF& metrics, double width) const {
    const QString& caption = m_captions.at(static_cast<std::size_t>(node));
    if (metrics.horizontalAdvance(caption) <= width)
        return caption;
    const int from = std::max(0, distinctFrom(node) - Context);
    if (from == 0 || distinctFrom(node) >= caption.size())
        return metrics.elidedText(caption, Qt::ElideRight, width);
    const QString ellipsis(QChar(0x2026));
    const QString tail = caption.mid(from);
    const double tailWidth = metrics.horizontalAdvance(ellipsis + tail);
    if (tailWidth > width)
        return ellipsis +
               metrics.elidedText(tail, Qt::ElideRight, width - metrics.horizontalAdvance(ellipsis));
    // As much of the beginning as the room left takes. A longer beginning is never narrower, so the
    // longest that fits is found by halving (a label is measured a few times, not once a letter).
    const auto fits = [&](int head) {
        return metrics.horizontalAdvance(caption.left(head) + ellipsis + tail) <= width;
    };
    int fitting = 0; // fits(0): the tail with its ellipsis was measured above
    int tooLong = from + 1;
    while (tooLong - fitting > 1) {
        const int middle = fitting + (tooLong - fitting) / 2;
        (fits(middle) ? fitting : tooLong) = middle;
    }
    return caption.left(fitting).trimmed() + ellipsis + tail;
}

} // namespace korva::costing
