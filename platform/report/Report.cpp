/*
 * Holds a report's bands, which it owns, and its dataset, which it does not.
 */
#include "Report.h"

#include "platform/db/Query.h"

#include <algorithm>

namespace korva::report {

Report::Report() = default;
Report::~Report() = default;

ReportBand* Report::addBand(const QString& name, ReportBand::Type type, double height) {
    // Each band is allocated separately, so returned pointers survive the vector's growth.
    m_bands.push_back(std::make_unique<ReportBand>(name, type, height));
    return m_bands.back().get();
}

ReportBand* Report::band(ReportBand::Type type) const {
    const auto it = std::find_if(m_bands.begin(), m_bands.end(),
                                 [type](const std::unique_ptr<ReportBand>& b) { return b->type() == type; });
    return it == m_bands.end() ? nullptr : it->get();
}

void Report::setDataSet(db::Query* query) {
    m_dataSet = query;
}

db::Query* Report::dataSet() const {
    // Null when none was set or the query has since been destroyed.
    return m_dataSet;
}

} // namespace korva::report
