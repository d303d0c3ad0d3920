/*
 * Takes the caption and columns by value and moves them into place.
 */
#include "GridBand.h"

#include <utility>

namespace korva::grid {

GridBand::GridBand(QString caption, int width, std::vector<GridColumn> columns)
    : m_caption(std::move(caption))
    , m_width(width)
    , m_columns(std::move(columns)) {}

} // namespace korva::grid
