/*
 * Turns a double-keyed row of a result view, a group or a cost object, into one request for the
 * movement window. Both public calls meet in open, which adds the period's key.
 */
#include "ResultDrillDown.h"

#include "MovementDrillDown.h"
#include "platform/db/Query.h"

#include <utility>

namespace korva::costing {

ResultDrillDown::ResultDrillDown(QWidget* editor, PeriodRecord period)
    : m_editor(editor)
    , m_period(std::move(period))
    , m_sheets(grid::StyleRepository::standard()) {}

void ResultDrillDown::openGroup(double group, double branch, const QString& description) const {
    // The key that does not apply is passed as 0; ofGroup tells which of the two counts.
    open(true, group, 0, branch, description);
}

void ResultDrillDown::openCostObject(double costObject, double branch, const QString& description) const {
    open(false, 0, costObject, branch, description);
}

void ResultDrillDown::open(bool ofGroup, double group, double costObject, double branch,
                           const QString& description) const {
    DrillDownRequest request;
    // The period is asked for at each call, so the window follows the record current at that
    // moment.
    request.period = m_period().fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble();
    request.branch = branch;
    request.ofGroup = ofGroup;
    request.group = group;
    request.costObject = costObject;
    request.description = description;
    openMovementDrillDown(m_editor, m_sheets, request);
}

} // namespace korva::costing
