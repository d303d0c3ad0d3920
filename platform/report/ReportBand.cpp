/*
 * Owns a band's items, finds them by name and places new ones beside those present.
 */
#include "ReportBand.h"

#include <algorithm>
#include <utility>

namespace korva::report {

ReportBand::ReportBand(QString name, Type type, double height)
    : m_name(std::move(name))
    , m_type(type)
    , m_height(height) {}

ReportItem* ReportBand::add(const QString& name, ReportItem::Kind kind, const QRectF& geometry) {
    m_items.push_back(std::make_unique<ReportItem>(name, kind, geometry));
    return m_items.back().get();
}

ReportItem* ReportBand::addToTheRight(const QString& name, ReportItem::Kind kind, double top, double width,
                                      double height) {
    constexpr double NewLeft = 0;
    constexpr double NewWidth = 10;
    constexpr double Gap = 10;
    double rightmost = NewLeft + NewWidth;
    // With a rightmost edge of 80 the new item starts at 90. Items ending left of 10 do not count,
    // as the search starts from 10.
    for (const auto& existing : m_items)
        rightmost = std::max(rightmost, existing->right());
    const double left = std::max(1.0, rightmost + Gap);
    return add(name, kind, QRectF(left, top, width, height));
}

// Destroys the item, so pointers to it dangle afterwards; an item that is not on this band changes
// nothing.
void ReportBand::remove(const ReportItem* item) {
    std::erase_if(m_items, [item](const std::unique_ptr<ReportItem>& i) { return i.get() == item; });
}

// Names are not checked for duplicates when added; the earliest item wins.
ReportItem* ReportBand::item(const QString& name) const {
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&name](const std::unique_ptr<ReportItem>& i) { return i->name() == name; });
    return it == m_items.end() ? nullptr : it->get();
}

} // namespace korva::report
