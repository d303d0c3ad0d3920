/*
 * Collects the module's statements as named pairs of Oracle and SQLite text. A local Builder
 * passes through three steps: the statements taken straight from their holders, then the filter
 * and title-click forms of the period list, then the lookup forms of the head-office list. The
 * composed forms come from calling the real composers with sample input, so a change in a composer
 * shows in the catalogue. Some forms build on the result of an earlier one, so the order inside
 * those functions matters. No connection is needed, as nothing is run.
 */
#include "StatementCatalogue.h"

#include "platform/db/FormatSettings.h"
#include "platform/db/Statement.h"
#include "statements/ApportionmentFlowStatements.h"
#include "statements/ApuracaoStatements.h"
#include "statements/ComparisonStatements.h"
#include "statements/ErrorStatements.h"
#include "statements/FilterApplier.h"
#include "statements/FilterComposer.h"
#include "statements/FilterStatements.h"
#include "statements/LookupStatement.h"
#include "statements/ResultViewStatements.h"
#include "statements/ServerContract.h"
#include "statements/SortToggle.h"
#include "statements/StatementCheckStatements.h"
#include "statements/TitleSort.h"
#include "statements/UserRights.h"

#include <stdexcept>

namespace korva {

namespace {

using db::Dialect;
using db::FieldKind;
using db::Statement;

// Gathers entries in the order of the add calls, which is the order the caller sees. Names are not
// compared here, so a new entry has to bring a name that no other entry uses.
class Builder {
public:
    void add(const QString& name, const Statement& statement) {
        // Both texts are rendered at once, so an entry keeps plain strings and no link to the
        // Statement; the column kinds are not carried over.
        m_entries.push_back({name, statement.text(Dialect::Oracle), statement.text(Dialect::SQLite)});
    }
    // For composers that return lines per dialect. Going through a Statement joins the lines in
    // the same way as for the statements of the holders.
    void add(const QString& name, const QStringList& oracle, const QStringList& sqlite) {
        add(name, Statement(oracle, sqlite));
    }
    // Moves the list out, so this is the last call on a builder; entries added before it are no
    // longer held afterwards.
    std::vector<StatementCatalogue::Entry> take() { return std::move(m_entries); }

private:
    std::vector<StatementCatalogue::Entry> m_entries;
};

// The comparison of two periods and the trend, along each dimension.
void addComparisons(Builder& catalogue) {
    using costing::ComparisonKind;
    // The names become the endings of the entry names. A new ComparisonKind has to be listed here
    // as well, or its statements stay out of the catalogue and so out of the checks that walk it.
    const std::pair<ComparisonKind, const char*> names[] = {
        {ComparisonKind::CostObject, "CostObject"},
        {ComparisonKind::Group, "Group"},
        {ComparisonKind::ProductionLine, "ProductionLine"}};
    // Three entries per kind: CostObject gives ComparisonSideCostObject, ComparisonCostObject and
    // TrendCostObject. The three kinds make nine entries, and the two statements after the loop
    // bring the function to eleven.
    for (const auto& [kind, name] : names) {
        const QString suffix = QString::fromLatin1(name);
        // The side is a part from which a comparison is made; listed by itself, it can be checked
        // apart from the whole comparison.
        catalogue.add(QStringLiteral("ComparisonSide") + suffix, costing::comparisonDimension(kind).side);
        catalogue.add(QStringLiteral("Comparison") + suffix, costing::comparisonStatement(kind));
        catalogue.add(QStringLiteral("Trend") + suffix, costing::trendStatement(kind));
    }
    catalogue.add(QStringLiteral("ComparablePeriods"), costing::ComparablePeriods);
    catalogue.add(QStringLiteral("ProductionLineOfRow"), costing::ProductionLineOfRow);
}

// The statements as their holders keep them.
void addHeld(Builder& catalogue) {
    catalogue.add(QStringLiteral("PeriodList"), costing::PeriodList);
    catalogue.add(QStringLiteral("PeriodInsert"), costing::PeriodInsert);
    catalogue.add(QStringLiteral("PeriodModify"), costing::PeriodModify);
    catalogue.add(QStringLiteral("PeriodDelete"), costing::PeriodDelete);
    catalogue.add(QStringLiteral("HeadOffices"), costing::HeadOffices);
    catalogue.add(QStringLiteral("HeadOfficeOf"), costing::HeadOfficeOf);
    catalogue.add(QStringLiteral("DefaultDates"), costing::DefaultDates);
    catalogue.add(QStringLiteral("PeriodOverlap"), costing::PeriodOverlap);
    catalogue.add(QStringLiteral("CompanyPeriodsLock"), costing::CompanyPeriodsLock);
    catalogue.add(QStringLiteral("DeleteProductionLines"), costing::DeleteProductionLines);
    catalogue.add(QStringLiteral("DeleteMovements"), costing::DeleteMovements);
    catalogue.add(QStringLiteral("PeriodStatus"), costing::PeriodStatus);
    catalogue.add(QStringLiteral("PeriodDescription"), costing::PeriodDescription);
    catalogue.add(QStringLiteral("CalculateBlock"), costing::CalculateBlock);
    catalogue.add(QStringLiteral("UndoCalculationBlock"), costing::UndoCalculationBlock);
    catalogue.add(QStringLiteral("CloseBlock"), costing::CloseBlock);
    catalogue.add(QStringLiteral("UndoClosingBlock"), costing::UndoClosingBlock);
    catalogue.add(QStringLiteral("PreviewCalculateBlock"), costing::PreviewCalculateBlock);
    catalogue.add(QStringLiteral("PreviewUndoCalculationBlock"), costing::PreviewUndoCalculationBlock);
    catalogue.add(QStringLiteral("PreviewRollback"), costing::PreviewRollback);
    catalogue.add(QStringLiteral("PreviewSavepoint"), costing::PreviewSavepoint);
    catalogue.add(QStringLiteral("PreviewRollbackToSavepoint"), costing::PreviewRollbackToSavepoint);
    // Built by a function, as the sequence name is part of the text; the catalogue uses the same
    // constant for the name as the costing code holds.
    catalogue.add(QStringLiteral("NextPeriodId"), contract::nextSequenceValue(costing::PeriodSequence));

    catalogue.add(QStringLiteral("BranchList"), costing::BranchList);
    catalogue.add(QStringLiteral("CostByCostObject"), costing::CostByCostObject);
    catalogue.add(QStringLiteral("ApportionmentGroups"), costing::ApportionmentGroups);
    catalogue.add(QStringLiteral("DepartmentalCost"), costing::DepartmentalCost);
    catalogue.add(QStringLiteral("ProductionLines"), costing::ProductionLines);
    catalogue.add(QStringLiteral("MovementDrillDown"), costing::MovementDrillDown);
    catalogue.add(QStringLiteral("ApportionmentFlowBands"), costing::ApportionmentFlowBands);
    addComparisons(catalogue);

    catalogue.add(QStringLiteral("SessionParameters"), contract::SessionParameters);
    catalogue.add(QStringLiteral("DeleteSessionParameters"), contract::DeleteSessionParameters);
    // The text carries the deployment's role password; the catalogue shows a placeholder in its place.
    catalogue.add(QStringLiteral("SetRole"), contract::setRole(QStringLiteral("ROLE_PASSWORD")));
    catalogue.add(QStringLiteral("SetNlsParameters"), contract::SetNlsParameters);
    catalogue.add(QStringLiteral("SetEmpresa"), contract::SetEmpresa);
    catalogue.add(QStringLiteral("CompanyName"), contract::CompanyName);
    catalogue.add(QStringLiteral("CompanyLogo"), contract::CompanyLogo);
    catalogue.add(QStringLiteral("CurrentCompany"), contract::CurrentCompany);
    catalogue.add(QStringLiteral("ServerDateTime"), contract::ServerDateTime);

    catalogue.add(QStringLiteral("UserRights"), framework::UserRights::statement());

    catalogue.add(QStringLiteral("TranslateMessage"), errors::TranslateMessage);
    catalogue.add(QStringLiteral("RecordInconsistencies"), errors::RecordInconsistencies);
    catalogue.add(QStringLiteral("ClearInconsistencies"), errors::ClearInconsistencies);
    catalogue.add(QStringLiteral("Inconsistencies"), errors::Inconsistencies);

    catalogue.add(QStringLiteral("FilterCriteria"), framework::FilterCriteria);

    // The statement that StatementCheck uses for its own work is an entry too, so a check over the
    // catalogue also has the parse check parsed.
    catalogue.add(QStringLiteral("ParseCheck"), server::ParseCheck);
}

// A title click on a column of the period list, as the record list makes it: the direction follows
// the column's current order, the ordering section is replaced.
Statement titleClick(const Statement& list, const QString& field) {
    // The direction is read from the Oracle text alone and then used for both dialects, so the two
    // texts cannot end up sorted in opposite ways.
    const QString direction = grid::TitleSort::toggledDirection(
        grid::TitleSort::currentDirection(list.lines(Dialect::Oracle), field));
    // With this rule a WHERE marker is added only to a text that has none, so a filter can still
    // find its place after a title click.
    return grid::TitleSort::rewrite(list, grid::TitleSort::orderByLine(field, direction),
                                    grid::TitleSort::WhereRule::WhenTextHasNone);
}

// The filter builder on the period list with one criterion of every column kind and both
// connectors; typed values carry a quote and use the workstation's date pattern.
void addPeriodListForms(Builder& catalogue) {
    // The composer is given the kind of each column, since the same typed text has to be written
    // differently for a number, a date and a text column.
    const search::FilterComposer composer({{QStringLiteral("ID_APURACAO_CUSTO"), FieldKind::Number},
                                           {QStringLiteral("DATA_INICIAL"), FieldKind::DateTime},
                                           {QStringLiteral("USUARIO_APURACAO"), FieldKind::Text},
                                           {QStringLiteral("DATA_APURACAO"), FieldKind::DateTime}});
    const db::FormatSettings& format = db::FormatSettings::instance();
    // Each criterion holds a connector, a column, an operator and two values. The first has no
    // connector because nothing precedes it. Only ENTRE fills both values, here 1 February and 1
    // March 2024; DENTRO takes its whole list, 1, 2, 3, as one value, and NULO takes none.
    const std::vector<search::FilterCriterion> criteria{
        {QString(), QStringLiteral("DATA_INICIAL"), QStringLiteral("ENTRE"),
         format.formatDate(QDate(2024, 2, 1)), format.formatDate(QDate(2024, 3, 1))},
        {QStringLiteral("OU"), QStringLiteral("USUARIO_APURACAO"), QStringLiteral("CONTENDO"),
         QStringLiteral("O'Brien"), QString()},
        {QStringLiteral("E"), QStringLiteral("ID_APURACAO_CUSTO"), QStringLiteral("DENTRO"),
         QStringLiteral("1, 2, 3"), QString()},
        {QStringLiteral("E"), QStringLiteral("DATA_APURACAO"), QStringLiteral("NULO"), QString(), QString()}};
    const search::FilterComposer::Result section = composer.filterSection(criteria);
    // The sample is fixed, so a refusal means that the composer and this sample no longer agree.
    // Throwing ends entries() without a result, rather than returning a catalogue that silently
    // lacks the filtered forms.
    if (section.outcome != search::FilterComposer::Outcome::Composed)
        throw std::logic_error("the catalogue's sample filter of the period list was refused");
    // One composition gives two statements, the check and the filtered list; both are entered
    // below.
    const search::FilterApplier::Composition filtered =
        search::FilterApplier::compose(costing::PeriodList, section.lines, true);
    catalogue.add(QStringLiteral("PeriodListFilterCheck"), filtered.check);
    catalogue.add(QStringLiteral("PeriodListFiltered"), filtered.filtered);
    // The same composer with no filter lines and the last argument false; only its check is
    // entered here.
    catalogue.add(QStringLiteral("PeriodListNoFilterCheck"),
                  search::FilterApplier::compose(costing::PeriodList, {}, false).check);

    // The second click starts from the result of the first, not from PeriodList. It finds the
    // ordering line just written for DATA_FINAL and turns it round: after ASC comes DESC, after
    // DESC comes ASC.
    const Statement clicked = titleClick(costing::PeriodList, QStringLiteral("DATA_FINAL"));
    catalogue.add(QStringLiteral("PeriodListTitleClick"), clicked);
    catalogue.add(QStringLiteral("PeriodListTitleClickAgain"),
                  titleClick(clicked, QStringLiteral("DATA_FINAL")));
    // Starts from the filtered list, so that a filter section and a replaced ordering section
    // occur together in one text.
    catalogue.add(QStringLiteral("PeriodListFilteredTitleClick"),
                  titleClick(filtered.filtered, QStringLiteral("DESCRICAO_PERIODO")));
}

// The lookup dialogs over the head-office list: opening ordered by a column, a word search, a title
// click; the multi-selection dialog's search; the plain lookup's title click.
void addLookupForms(Builder& catalogue) {
    // The lookup composers work on plain text, one dialect at a time, so each step below is done
    // twice with the same search line.
    const QString oracle = costing::HeadOffices.text(Dialect::Oracle);
    const QString sqlite = costing::HeadOffices.text(Dialect::SQLite);
    const QString order = QStringLiteral("EMPRESA");
    // The typed value contains a quote, so the entry also shows how the composer writes a quote
    // inside a text literal.
    const QString startsWith =
        search::LookupStatement::whereLine(QStringLiteral("EMPRESA"), QStringLiteral("Iniciado"),
                                           QStringLiteral("d'a"), search::CaseOption::Maiusculas);

    // The opened lines are kept because the search below is put into them. Wrapping the bare list
    // again would lose the state a user searches from.
    const QStringList openedOracle = search::LookupStatement::wrapped(oracle, order);
    const QStringList openedSqlite = search::LookupStatement::wrapped(sqlite, order);
    catalogue.add(QStringLiteral("HeadOfficeLookup"), openedOracle, openedSqlite);
    const QStringList searchedOracle = search::LookupStatement::withSearch(openedOracle, startsWith);
    const QStringList searchedSqlite = search::LookupStatement::withSearch(openedSqlite, startsWith);
    catalogue.add(QStringLiteral("HeadOfficeLookupSearch"), searchedOracle, searchedSqlite);
    // Made from the searched lines, so the entry has a search and a new ordering together. The
    // column name contains a blank and therefore works only as a quoted identifier.
    catalogue.add(QStringLiteral("HeadOfficeLookupTitleClick"),
                  search::LookupStatement::withOrder(searchedOracle, QStringLiteral("Codigo Empresa")),
                  search::LookupStatement::withOrder(searchedSqlite, QStringLiteral("Codigo Empresa")));

    // The multi-selection dialog takes one text for both dialects.
    const QString contains =
        search::LookupStatement::whereLine(QStringLiteral("EMPRESA"), QStringLiteral("Contendo"),
                                           QStringLiteral("A"), search::CaseOption::Minusculas);
    // Built from the Oracle text and given to Statement as its only list, so the entry shows the
    // same text under both dialects.
    catalogue.add(QStringLiteral("HeadOfficeMultiSelectionSearch"),
                  Statement(search::LookupStatement::withSearch(
                      search::LookupStatement::reportWrapped(oracle), contains)));

    // SortToggle expects each line to end in a line break, hence the one added after the last
    // line. It returns the whole text as one string, which is put into a list of one element
    // because add takes lines.
    const auto sorted = [](const QString& text) {
        return QStringList{search::SortToggle::sorted(text + QLatin1Char('\n'), QStringLiteral("EMPRESA"))};
    };
    catalogue.add(QStringLiteral("HeadOfficeSearchTitleClick"), sorted(oracle), sorted(sqlite));
}

} // namespace

// Each call builds the list anew, and an exception from a composer reaches the caller.
std::vector<StatementCatalogue::Entry> StatementCatalogue::entries() {
    Builder catalogue;
    addHeld(catalogue);
    addPeriodListForms(catalogue);
    addLookupForms(catalogue);
    // The builder is not used after this, so its list can be moved instead of copied.
    return catalogue.take();
}

} // namespace korva
