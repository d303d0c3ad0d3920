/*
 * Declares the columns of the four result grids once and hands them to the grids and the
 * translation table. Plain and banded sets share one form, a list of bands, so the same loops
 * serve both. The grid is given its columns first with Portuguese captions; the translation table
 * then refers to the same columns by field name and to bands by position. A change to a field name
 * or to the band order therefore affects both uses together.
 */
#include "ResultViewColumns.h"

#include "VarianceRule.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/TableView.h"

#include <utility>

namespace korva::costing {

namespace {

// Used for each summed column's footer: thousands are grouped and two decimals always show, so
// 1234.5 has the form 1,234.50 before any locale separators.
const QString FooterFormat = QStringLiteral("#,##0.00");

// The captions that several grids share.
const ui::LanguageTexts Description{"Descrição", "Descripción", "Description"};
const ui::LanguageTexts CostObject{"Objeto de Custo", "Objeto de costo", "Cost object"};
const ui::LanguageTexts Classification{"Classificação", "Clasificación", "Classification"};
const ui::LanguageTexts Direct{"Custos Diretos", "Costos directos", "Direct costs"};
const ui::LanguageTexts Indirect{"Custos Indiretos", "Costos indirectos", "Indirect costs"};
const ui::LanguageTexts Group{"Grupo Rateio", "Grupo de prorrateo", "Apportionment group"};
const ui::LanguageTexts Total{"Total", "Total", "Total"};
const ui::LanguageTexts Planned{"Previsto", "Previsto", "Planned"};
const ui::LanguageTexts Actual{"Realizado", "Realizado", "Actual"};

// The field pointer is stored, not copied, so it must be a string literal or live as long as the
// column set. The two null pointers mark a column that is never coloured.
ResultColumn column(const char* field, const ui::LanguageTexts& caption,
                    int width = grid::GridColumn::DefaultWidth) {
    return {field, caption, width, false, nullptr, nullptr};
}

// Same as column, but the footer adds up the field; the width has no default here.
ResultColumn sum(const char* field, const ui::LanguageTexts& caption, int width) {
    return {field, caption, width, true, nullptr, nullptr};
}

//! An actual or difference column drawn red above plan and green below it, by the rule's
//! threshold. Both carry the colour: the printed listing has room for the direct actual only.
ResultColumn variance(const char* field, const ui::LanguageTexts& caption, int width, const char* actual,
                      const char* plan) {
    // The colour comes from comparing actual with plan, whichever field the column itself shows. A
    // variance column has no footer sum.
    return {field, caption, width, false, actual, plan};
}

} // namespace

// The set is built on the first call and shared afterwards. It copies the caption constants above,
// so the first call must come after this file's constants are initialised, not from another file's
// static initialiser.
const ResultViewColumns& ResultViewColumns::costObjects() {
    // Naming the vector's element type selects the constructor for columns without bands.
    static const ResultViewColumns columns(std::vector<ResultColumn>{
        column("CLASSIFICACAO", Classification, 113), column("CODIGO_OBJETO_CUSTO", CostObject, 119),
        column("DESCRICAO", Description, 394), sum("CUSTO_DIRETO", Direct, 124),
        sum("CUSTO_INDIRETO", Indirect, 111), column("DESCRICAO_GRUPO_RATEIO", Group, 133)});
    return columns;
}

// The percentage is not summed, unlike the cost columns after it.
const ResultViewColumns& ResultViewColumns::apportionmentGroups() {
    static const ResultViewColumns columns(std::vector<ResultColumn>{
        column("ORDEM_CALCULO", {"Ordem", "Orden", "Order"}, 54), column("ID_GRUPO_RATEIO", Group, 88),
        column("DESCRICAO", Description, 236),
        column("PERCENTUAL_DISTRIBUIR", {"Distribuir", "Distribuir", "Share"}, 63),
        sum("CUSTOS_DIRETOS", Direct, 98), sum("CUSTOS_INDIRETOS", Indirect, 100),
        sum("CUSTOS_RATEADOS", {"Rateios", "Prorrateos", "Apportioned"}, 98), sum("TOTAL", Total, 108),
        sum("TRANSFEREIDOS", {"Transferido", "Transferido", "Transferred"}, 102)});
    return columns;
}

const ResultViewColumns& ResultViewColumns::departmentalCost() {
    static const ResultViewColumns columns(std::vector<ResultColumn>{
        column("CLASSIFICACAO", Classification, 87), column("CODIGO_OBJETO_CUSTO", CostObject, 109),
        column("DESCRICAO", Description, 345), sum("CUSTOS_DIRETOS", Direct, 136),
        sum("CUSTOS_INDIRETOS", Indirect, 135), sum("TOTAL", Total, 135)});
    return columns;
}

// The first band has no caption and a fixed width of 511, a little over its columns' 49 + 132 + 83
// + 139 + 98 = 501. The other bands give 0 and take their width from their columns. The difference
// columns name the actual and plan fields, not their own, so each is coloured exactly as the
// actual beside it.
const ResultViewColumns& ResultViewColumns::productionLines() {
    static const ResultViewColumns columns(std::vector<ResultBand>{
        {{},
         511,
         {column("ID_APURACAO_LINHA", {"Linha", "Línea", "Line"}, 49),
          column("DESCRICAO_LINHA", Description, 132),
          column("CODIGO_OBJETO_CUSTO", {"Objeto Custo", "Objeto de costo", "Cost object"}, 83),
          column("DESCRICAO_OBJ_CUSTO", Description, 139),
          column("QTDE_PRODUZIDA", {"Produção (kg)", "Producción (kg)", "Output (kg)"}, 98)}},
        {{"Dias Produção", "Días de producción", "Production days"},
         0,
         {column("DIAS_PRODUCAO_PREVISTO", {"Prev.", "Prev.", "Plan."}),
          column("DIAS_PRODUCAO", {"Real", "Real", "Actual"})}},
        {Direct,
         0,
         {column("CUSTO_DIRETO_PREVISTO", Planned, 110),
          variance("CUSTO_DIRETO", Actual, 110, "CUSTO_DIRETO", "CUSTO_DIRETO_PREVISTO"),
          variance("DIF_CUSTO_DIRETO", {"Difrença", "Diferencia", "Difference"}, 110, "CUSTO_DIRETO",
                   "CUSTO_DIRETO_PREVISTO")}},
        {Indirect,
         0,
         {column("CUSTO_INDIRETO_PREVISTO", Planned, 110),
          variance("CUSTO_INDIRETO", Actual, 110, "CUSTO_INDIRETO", "CUSTO_INDIRETO_PREVISTO"),
          variance("DIF_CUSTO_INDIRETO", {"Diferença", "Diferencia", "Difference"}, 110, "CUSTO_INDIRETO",
                   "CUSTO_INDIRETO_PREVISTO")}}});
    return columns;
}

// Wraps the columns in a single uncaptioned band, so that the loops below need no second case;
// m_banded remembers that the band is not a real one.
ResultViewColumns::ResultViewColumns(std::vector<ResultColumn> columns)
    : m_bands{ResultBand{{}, 0, std::move(columns)}}
    , m_banded(false) {}

ResultViewColumns::ResultViewColumns(std::vector<ResultBand> bands)
    : m_bands(std::move(bands))
    , m_banded(true) {}

grid::GridColumn ResultViewColumns::gridColumn(const ResultColumn& column, const VarianceRule* rule) {
    grid::GridColumn c(column.caption.portuguese, QString::fromLatin1(column.field), column.width);
    if (column.summed)
        c.setSummary(grid::SummaryKind::Sum, FooterFormat);
    // Colour needs both a rule and the two field names, so plain columns stay uncoloured even in a
    // banded grid.
    if (rule && column.actual && column.plan)
        c.setTextColor(rule->cellColor(QString::fromLatin1(column.actual), QString::fromLatin1(column.plan)));
    return c;
}

// Flattens the bands in order and passes no rule, so columns reach a plain grid without variance
// colours.
void ResultViewColumns::applyTo(grid::TableView& view) const {
    std::vector<grid::GridColumn> columns;
    for (const ResultBand& band : m_bands) {
        for (const ResultColumn& c : band.columns)
            columns.push_back(gridColumn(c, nullptr));
    }
    view.setColumns(std::move(columns));
}

void ResultViewColumns::applyTo(grid::BandedTableView& view, const VarianceRule& rule) const {
    std::vector<grid::GridBand> bands;
    for (const ResultBand& band : m_bands) {
        std::vector<grid::GridColumn> columns;
        for (const ResultColumn& c : band.columns)
            columns.push_back(gridColumn(c, &rule));
        // Bands are added in declaration order, uncaptioned ones too, which gives each the
        // position that addTranslations uses for it.
        bands.emplace_back(band.caption.portuguese, band.width, std::move(columns));
    }
    view.setBands(bands);
}

void ResultViewColumns::addTranslations(ui::LanguageTable& table, const QString& view) const {
    for (const ResultBand& band : m_bands) {
        for (const ResultColumn& c : band.columns)
            table.addColumn(view, QString::fromLatin1(c.field), c.caption);
    }
    if (!m_banded)
        return;
    // Bands are known by position, so an uncaptioned band is skipped but still counted: in the
    // production lines position 0 gets no entry and the three captioned bands are added as 1, 2
    // and 3.
    for (int b = 0; b < static_cast<int>(m_bands.size()); ++b) {
        const ResultBand& band = m_bands[static_cast<std::size_t>(b)];
        if (!band.caption.portuguese.isEmpty())
            table.addBand(view, b, band.caption);
    }
}

} // namespace korva::costing
