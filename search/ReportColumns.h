#pragma once

#include <QStringList>
#include <array>

namespace korva::search {

//! How the multi-selection dialog lays out a result: which field each of its eleven grid columns
//! shows, which columns are hidden, the entries of the field list and whether columns are sized to
//! their content. Column 0 is the selection column, 1 to 9 the data columns, 10 the hidden
//! active-flag column.
class ReportColumns {
public:
    static constexpr int GridColumns = 11;
    static constexpr int LastDataColumn = 9;

    //! Lays out the fields of a result, in result order. ok() is false when the result has more
    //! columns than the grid provides.
    ReportColumns(const QStringList& fieldNames, const QString& activeField, bool multipleSelection);

    bool ok() const { return m_ok; }
    //! The searchable entries of the field list: neither the active flag nor SEL.
    const QStringList& fieldList() const { return m_fieldList; }
    //! The field a grid column shows; empty when it shows none.
    QString columnField(int column) const { return m_columnField.at(static_cast<std::size_t>(column)); }
    bool isColumnHidden(int column) const;
    //! True when the columns share the grid's width; false when each is sized to its content.
    bool autoWidth() const { return m_autoWidth; }

private:
    std::array<QString, GridColumns> m_columnField;
    QStringList m_fieldList;
    int m_hiddenFrom = LastDataColumn + 1;
    bool m_autoWidth = true;
    bool m_ok = true;
    bool m_multiple;
};

} // namespace korva::search
