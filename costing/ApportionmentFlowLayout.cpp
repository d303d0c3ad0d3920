#include "ApportionmentFlowLayout.h"

#include <algorithm>
#include <numeric>

namespace korva::costing {

namespace {

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

} // namespace

ApportionmentFlowLayout::ApportionmentFlowLayout(const ApportionmentFlowModel& model, const QSizeF& area,
                                                 const FlowLayoutMetrics& metrics)
    : m_model(model)
    , m_metrics(metrics) {
    const std::size_t count = model.nodes().size();
    m_weights.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_weights[i] = std::max(0.0, model.weight(static_cast<int>(i)));
    assignColumns();
    computeScale(area.height() - 2 * m_metrics.margin);
    placeNodes(area.width(), area.height());
    routeBands();
}

double ApportionmentFlowLayout::bandWidth(int band) const {
    return m_model.bands().at(at(band)).amount * m_scale;
}

void ApportionmentFlowLayout::assignColumns() {
    const std::vector<FlowNode>& nodes = m_model.nodes();
    m_columns.assign(nodes.size(), 0);
    int lastGroupColumn = -1;
    bool anyCostObject = false;
    // Nodes are in calculation order, groups first: a group goes one column right of every earlier
    // group it receives from, and never left of the group before it.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].kind != FlowNode::Kind::Group) {
            anyCostObject = true;
            continue;
        }
        int column = std::max(lastGroupColumn, 0);
        for (const FlowBand& band : m_model.bands()) {
            if (at(band.target) == i && at(band.source) < i)
                column = std::max(column, m_columns[at(band.source)] + 1);
        }
        m_columns[i] = column;
        lastGroupColumn = column;
    }
    const int costObjectColumn = lastGroupColumn + 1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].kind == FlowNode::Kind::CostObject)
            m_columns[i] = costObjectColumn;
    }
    m_columnCount = lastGroupColumn + 1 + (anyCostObject ? 1 : 0);
}

void ApportionmentFlowLayout::computeScale(double height) {
    // For each column, the largest scale at which its slots (a node's height, at least a label's)
    // and the gaps between them fit the height; found by letting the nodes lower than a label
    // count as labels and solving for the rest, a few times over.
    double scale = -1;
    double required = 0;
    const double label = m_metrics.labelHeight;
    for (int c = 0; c < m_columnCount; ++c) {
        std::vector<double> weights;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i] == c)
                weights.push_back(m_weights[i]);
        }
        if (weights.empty())
            continue;
        const double gaps = m_metrics.gap * static_cast<double>(weights.size() - 1);
        const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
        double k = sum > 0 ? (height - gaps) / sum : 0;
        for (int round = 0; round < 8 && k > 0; ++round) {
            double big = 0;
            int small = 0;
            for (const double w : weights) {
                if (w * k >= label)
                    big += w;
                else
                    ++small;
            }
            const double next = big > 0 ? (height - gaps - label * small) / big : k;
            if (next >= k)
                break;
            k = next;
        }
        k = std::max(k, 0.0);
        scale = scale < 0 ? k : std::min(scale, k);
        required = std::max(required, gaps + label * static_cast<double>(weights.size()));
    }
    m_scale = std::max(scale, 0.0);
    m_requiredHeight = required + 2 * m_metrics.margin;
}

void ApportionmentFlowLayout::placeNodes(double width, double height) {
    const std::size_t count = m_columns.size();
    m_nodeRects.assign(count, QRectF());
    m_labelRects.assign(count, QRectF());
    const FlowLayoutMetrics& m = m_metrics;
    const double usable = width - 2 * m.margin - m.nodeWidth - m.labelWidth;
    const double step = m_columnCount > 1 ? std::max(usable, 0.0) / (m_columnCount - 1) : 0;
    // A label may take the room up to the next column, so that a wide area shows whole captions.
    const double labelWidth = m_columnCount > 1
                                  ? std::max(std::min(step - m.nodeWidth - 6, 1.6 * m.labelWidth), 40.0)
                                  : m.labelWidth;
    for (int c = 0; c < m_columnCount; ++c) {
        std::vector<std::size_t> members;
        for (std::size_t i = 0; i < count; ++i) {
            if (m_columns[i] == c)
                members.push_back(i); // by order already: nodes are kept in order
        }
        double block = 0;
        for (const std::size_t i : members)
            block += std::max(std::max(m_weights[i] * m_scale, m.minNodeHeight), m.labelHeight);
        block += m.gap * static_cast<double>(members.empty() ? 0 : members.size() - 1);
        const double x = m.margin + step * c;
        double y = std::max(m.margin, (height - block) / 2);
        const bool last = c == m_columnCount - 1;
        for (const std::size_t i : members) {
            const double h = std::max(m_weights[i] * m_scale, m.minNodeHeight);
            const double slot = std::max(h, m.labelHeight);
            m_nodeRects[i] = QRectF(x, y + (slot - h) / 2, m.nodeWidth, h);
            m_labelRects[i] = QRectF(x + m.nodeWidth + 4, y + (slot - m.labelHeight) / 2,
                                     (last ? m.labelWidth : labelWidth) - 4, m.labelHeight);
            y += slot + m.gap;
        }
    }
}

void ApportionmentFlowLayout::routeBands() {
    const std::vector<FlowBand>& bands = m_model.bands();
    m_bandPaths.assign(bands.size(), QPainterPath());
    m_bandStarts.assign(bands.size(), QPointF());
    m_bandEnds.assign(bands.size(), QPointF());
    const auto centre = [this](int node) { return m_nodeRects[at(node)].center().y(); };

    // The bands leaving a node, stacked from its top by their receivers' height, and the bands
    // entering one, by their groups' height.
    std::vector<int> order(bands.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> outOffset(m_nodeRects.size(), 0.0);
    std::vector<double> inOffset(m_nodeRects.size(), 0.0);
    std::vector<int> byTarget = order;
    std::stable_sort(byTarget.begin(), byTarget.end(),
                     [&](int a, int b) { return centre(bands[at(a)].target) < centre(bands[at(b)].target); });
    for (const int b : byTarget) {
        const FlowBand& band = bands[at(b)];
        const QRectF& source = m_nodeRects[at(band.source)];
        m_bandStarts[at(b)] = QPointF(source.right(), source.top() + outOffset[at(band.source)]);
        outOffset[at(band.source)] += bandWidth(b);
    }
    std::vector<int> bySource = order;
    std::stable_sort(bySource.begin(), bySource.end(),
                     [&](int a, int b) { return centre(bands[at(a)].source) < centre(bands[at(b)].source); });
    for (const int b : bySource) {
        const FlowBand& band = bands[at(b)];
        const QRectF& target = m_nodeRects[at(band.target)];
        m_bandEnds[at(b)] = QPointF(target.left(), target.top() + inOffset[at(band.target)]);
        inOffset[at(band.target)] += bandWidth(b);
    }

    for (std::size_t b = 0; b < bands.size(); ++b) {
        const QPointF s = m_bandStarts[b];
        const QPointF e = m_bandEnds[b];
        const double w = bandWidth(static_cast<int>(b));
        // Forward bands bend half-way; a band back to a group left of (or in the column of) its
        // source swings out and back so that it still leaves rightwards and enters from the left.
        const double bend = e.x() > s.x() ? (e.x() - s.x()) / 2 : std::max(60.0, (s.x() - e.x()) / 2);
        const double c1 = s.x() + bend;
        const double c2 = e.x() - bend;
        QPainterPath path(s);
        path.cubicTo(QPointF(c1, s.y()), QPointF(c2, e.y()), e);
        path.lineTo(e.x(), e.y() + w);
        path.cubicTo(QPointF(c2, e.y() + w), QPointF(c1, s.y() + w), QPointF(s.x(), s.y() + w));
        path.closeSubpath();
        m_bandPaths[b] = path;
    }
}

int ApportionmentFlowLayout::nodeAt(const QPointF& point) const {
    for (std::size_t i = 0; i < m_nodeRects.size(); ++i) {
        // A thin node is hard to hit: its label counts as the node too.
        if (m_nodeRects[i].adjusted(-2, -2, 2, 2).contains(point) || m_labelRects[i].contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

int ApportionmentFlowLayout::bandAt(const QPointF& point) const {
    for (std::size_t b = m_bandPaths.size(); b-- > 0;) {
        if (m_bandPaths[b].contains(point))
            return static_cast<int>(b);
    }
    return -1;
}

} // namespace korva::costing
