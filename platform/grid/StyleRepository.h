#pragma once

#include "GridExport.h"
#include "GridStyleSheet.h"

#include <QString>
#include <vector>

namespace korva::grid {

//! Named style sheets. A plain value: a window keeps its own copy and its views apply the sheets
//! of that copy.
class KORVA_GRID_EXPORT StyleRepository {
public:
    //! The module's repository: Default and Default2.
    static StyleRepository standard();

    //! Adds the sheet, replacing one of the same name (letter case ignored).
    void add(const GridStyleSheet& sheet);
    //! The sheet of that name (letter case ignored), or nullptr.
    const GridStyleSheet* sheet(const QString& name) const;
    int count() const { return static_cast<int>(m_sheets.size()); }

private:
    std::vector<GridStyleSheet> m_sheets;
};

} // namespace korva::grid
