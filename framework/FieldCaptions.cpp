/*
 * Both of() overloads flatten their columns into Shown records, and distinct() builds the map from
 * them in two passes. The counting pass must finish before the first caption is given out, since a
 * column can share its caption with one that comes later.
 */
#include "FieldCaptions.h"

#include "platform/grid/ColumnSet.h"
#include "platform/grid/GridColumn.h"

namespace korva::framework {

QHash<QString, QString> FieldCaptions::of(const grid::ColumnSet& columns) {
    std::vector<Shown> shown;
    for (int i = 0; i < columns.count(); ++i) {
        const grid::GridColumn& column = columns.at(i);
        const int band = columns.bandOf(i);
        shown.push_back({column.fieldName(), column.caption(),
                         band >= 0 ? columns.bands().at(static_cast<std::size_t>(band)).caption : QString()});
    }
    return distinct(shown);
}

QHash<QString, QString> FieldCaptions::of(const std::vector<grid::GridColumn>& columns) {
    std::vector<Shown> shown;
    for (const grid::GridColumn& column : columns)
        shown.push_back({column.fieldName(), column.caption(), QString()});
    return distinct(shown);
}

QHash<QString, QString> FieldCaptions::distinct(const std::vector<Shown>& shown) {
    QHash<QString, int> uses;
    for (const Shown& column : shown)
        ++uses[column.caption.trimmed()];
    QHash<QString, QString> captions;
    for (const Shown& column : shown) {
        const QString field = column.field.toUpper();
        const QString caption = column.caption.trimmed();
        // A field shown by two columns keeps the first usable caption, though both columns were
        // counted in uses.
        if (field.isEmpty() || caption.isEmpty() || captions.contains(field))
            continue;
        // Two columns captioned "Total", one in band "Maio", the other the field Valor without a
        // band, become "Total (Maio)" and "Total (Valor)". The two-argument arg() fills both
        // places at once, so a "%2" inside a caption stays as it is.
        if (uses.value(caption) < 2)
            captions.insert(field, caption);
        else
            captions.insert(field, QStringLiteral("%1 (%2)").arg(caption, column.band.trimmed().isEmpty()
                                                                              ? column.field
                                                                              : column.band.trimmed()));
    }
    return captions;
}

} // namespace korva::framework
