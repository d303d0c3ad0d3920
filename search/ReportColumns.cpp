/*
 * Works out the whole grid layout in the constructor; the other methods only read it.
 */
#include "ReportColumns.h"

namespace korva::search {

ReportColumns::ReportColumns(const QStringList& fieldNames, const QString& activeField,
                             bool multipleSelection)
    : m_multiple(multipleSelection) {
    m_fieldList = fieldNames;
    qsizetype activeAt = -1;
    qsizetype selAt = -1;
    for (qsizetype i = 0; i < fieldNames.size(); ++i) {
        const QString upper = fieldNames.at(i).toUpper();
        // Only the field's name is upper-cased, so activeField must come in capitals to match.
        if (upper == activeField)
            activeAt = i;
        if (multipleSelection && upper == QLatin1String("SEL"))
            selAt = i;
        // Without multiple selection column 0 stays empty and field 0 goes to column 1.
        const qsizetype column = multipleSelection ? i : i + 1;
        if (column >= GridColumns) {
            m_ok = false;
            return;
        }
        m_columnField[static_cast<std::size_t>(column)] = fieldNames.at(i);
    }
    if (!activeField.isEmpty())
        m_columnField[GridColumns - 1] = activeField;
    if (activeAt >= 0)
        m_fieldList.removeAt(activeAt);
    const int left = static_cast<int>(m_fieldList.size());
    // Four names left in single selection give 5, so columns 5 to 9 are hidden; autoWidth() is
    // then false, as 4 is more than 3.
    m_hiddenFrom = multipleSelection ? left : left + 1;
    m_autoWidth = left <= 3;
    if (selAt >= 0 && selAt < m_fieldList.size())
        m_fieldList.removeAt(selAt);
}

bool ReportColumns::isColumnHidden(int column) const {
    if (column == GridColumns - 1)
        return true;
    if (column == 0)
        return !m_multiple;
    return column >= m_hiddenFrom && column <= LastDataColumn;
}

} // namespace korva::search
