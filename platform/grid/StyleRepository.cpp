/*
 * Keeps style sheets under names that ignore letter case. Adding and looking up compare names the
 * same way, so a name has one sheet at most.
 */
#include "StyleRepository.h"

#include <algorithm>

namespace korva::grid {

StyleRepository StyleRepository::standard() {
    StyleRepository repository;
    repository.add(GridStyleSheet::standardTable());
    repository.add(GridStyleSheet::standardBanded());
    return repository;
}

void StyleRepository::add(const GridStyleSheet& sheet) {
    const auto it = std::find_if(m_sheets.begin(), m_sheets.end(), [&](const GridStyleSheet& s) {
        return s.name().compare(sheet.name(), Qt::CaseInsensitive) == 0;
    });
    // Replacing in place keeps the sheet's position in the list.
    if (it != m_sheets.end())
        *it = sheet;
    else
        m_sheets.push_back(sheet);
}

const GridStyleSheet* StyleRepository::sheet(const QString& name) const {
    const auto it = std::find_if(m_sheets.begin(), m_sheets.end(), [&](const GridStyleSheet& s) {
        return s.name().compare(name, Qt::CaseInsensitive) == 0;
    });
    // Points at the stored sheet, not a copy; adding the same name again overwrites it.
    return it == m_sheets.end() ? nullptr : &*it;
}

} // namespace korva::grid
