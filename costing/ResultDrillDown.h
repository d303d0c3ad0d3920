#pragma once

#include "platform/grid/StyleRepository.h"

#include <QString>
#include <functional>

class QWidget;

namespace korva::db {
class Query;
}

namespace korva::costing {

//! Opens the movement drill-down of a result view's row: the period's movements of a group or of a
//! cost object for a branch, in a modal window owned by the editor, whose caption names which of
//! the two and the row's description in the active language. The window is released when it
//! closes, or when reading its movements fails (the error goes on, no window shows).
class ResultDrillDown {
public:
    //! The editor's period record (the list's MainTable).
    using PeriodRecord = std::function<db::Query&()>;

    ResultDrillDown(QWidget* editor, PeriodRecord period);

    //! The sheets the window takes its grid's style from (Default).
    void setStyles(const grid::StyleRepository& sheets) { m_sheets = sheets; }

    void openGroup(double group, double branch, const QString& description) const;
    void openCostObject(double costObject, double branch, const QString& description) const;

private:
    void open(bool ofGroup, double group, double costObject, double branch, const QString& description) const;

    QWidget* const m_editor;
    const PeriodRecord m_period;
    grid::StyleRepository m_sheets;
};

} // namespace korva::costing
