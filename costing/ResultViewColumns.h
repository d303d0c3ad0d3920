#pragma once

#include "platform/grid/GridColumn.h"
#include "platform/ui/LanguageTable.h"

#include <QString>
#include <vector>

namespace korva::grid {
class BandedTableView;
class TableView;
} // namespace korva::grid

namespace korva::costing {

class VarianceRule;

//! A column of a result view's grid, declared once: its field, its caption in the three languages,
//! its width, whether the footer sums it, and for a variance column the actual and plan fields
//! whose comparison colours it.
struct ResultColumn {
    const char* field = nullptr;
    ui::LanguageTexts caption;
    int width = grid::GridColumn::DefaultWidth;
    bool summed = false;
    const char* actual = nullptr;
    const char* plan = nullptr;
};

//! A band of a result grid's columns: its caption (none for the first band of the production
//! lines), its width (0: the columns' own) and its columns.
struct ResultBand {
    ui::LanguageTexts caption;
    int width = 0;
    std::vector<ResultColumn> columns;
};

//! The columns of one result view's grid, in the order it shows them, with their captions in the
//! three languages: the grid takes the Portuguese captions, the editor's translation table all
//! three, so that no caption is written twice.
//!
//! @code
//! ResultViewColumns::apportionmentGroups().applyTo(*cxGridRateioDBTV);
//! ResultViewColumns::apportionmentGroups().addTranslations(table, cxGridRateioDBTV->objectName());
//! @endcode
class ResultViewColumns {
public:
    //! The grids of the result views.
    static const ResultViewColumns& costObjects();
    static const ResultViewColumns& apportionmentGroups();
    static const ResultViewColumns& departmentalCost();
    static const ResultViewColumns& productionLines();

    //! Columns without bands.
    explicit ResultViewColumns(std::vector<ResultColumn> columns);
    //! Columns grouped in bands.
    explicit ResultViewColumns(std::vector<ResultBand> bands);

    //! Gives a grid without bands its columns, with their Portuguese captions.
    void applyTo(grid::TableView& view) const;
    //! Gives a banded grid its bands and columns; variance columns are coloured by the rule.
    void applyTo(grid::BandedTableView& view, const VarianceRule& rule) const;
    //! Adds the captions of the columns and bands to a translation table, for the grid of that name.
    void addTranslations(ui::LanguageTable& table, const QString& view) const;

    bool hasBands() const { return m_banded; }
    const std::vector<ResultBand>& bands() const { return m_bands; }

private:
    //! The grid's column for a declaration; a variance column coloured by the rule when one is given.
    static grid::GridColumn gridColumn(const ResultColumn& column, const VarianceRule* rule);

    std::vector<ResultBand> m_bands;
    bool m_banded;
};

} // namespace korva::costing
