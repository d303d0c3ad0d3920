#pragma once

#include "GridColumn.h"
#include "GridExport.h"

#include <QString>
#include <vector>

namespace korva::grid {

//! A band of a banded view: a caption shown above a run of columns, its design width and the
//! columns under it. A width of 0 makes the band as wide as its columns.
class KORVA_GRID_EXPORT GridBand {
public:
    GridBand() = default;
    GridBand(QString caption, int width, std::vector<GridColumn> columns);

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    const std::vector<GridColumn>& columns() const { return m_columns; }
    void addColumn(const GridColumn& column) { m_columns.push_back(column); }

private:
    QString m_caption;
    int m_width = 0;
    std::vector<GridColumn> m_columns;
};

} // namespace korva::grid
