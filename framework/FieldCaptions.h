#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace korva::grid {
class ColumnSet;
class GridColumn;
} // namespace korva::grid

namespace korva::framework {

//! The captions under which a list's grid shows its fields, for the windows that name those fields
//! to the user (the filter builder): field name, upper-cased, to caption. A caption that two
//! columns share is told apart by its band's caption ("Usuário (Apuração)"), or, without a band, by
//! the field's name. Fields the grid does not show have no caption.
class FieldCaptions {
public:
    static QHash<QString, QString> of(const grid::ColumnSet& columns);
    static QHash<QString, QString> of(const std::vector<grid::GridColumn>& columns);

private:
    struct Shown {
        QString field;
        QString caption;
        QString band;
    };
    static QHash<QString, QString> distinct(const std::vector<Shown>& shown);
};

} // namespace korva::framework
