/*
 * Builds an item from its name, kind and geometry; everything else starts at its defaults.
 */
#include "ReportItem.h"

#include <utility>

namespace korva::report {

ReportItem::ReportItem(QString name, Kind kind, QRectF geometry)
    : m_name(std::move(name))
    , m_kind(kind)
    , m_geometry(geometry) {}

} // namespace korva::report
