#pragma once

#include "platform/db/Statement.h"

#include <QStringList>
#include <vector>

namespace korva::costing {

//! The three dimensions two periods are compared along.
enum class ComparisonKind { CostObject, Group, ProductionLine };

//! What is compared along one dimension: one period's figures grouped by branch and key (its
//! "side"), the columns that name a key (taken from whichever period has it) and the figures.
//!
//! A side takes the period (:ID_APURACAO_CUSTO) and the branch filter (:CODIGO_EMPRESA, 0 for every
//! company) and returns CODIGO_EMPRESA, CHAVE, ORDEM (what the rows are ordered by), the label
//! columns and the figures, each movement counted once, by the same sums as the result views: per
//! cost object its direct ('D') and indirect ('I') movements as the calculation page's view sums
//! them, per group what the apportionment view sums, per production line its actuals.
struct ComparisonDimension {
    ComparisonKind kind;
    db::Statement side;
    //! Label columns besides CHAVE and ORDEM (text or number), taken from either period.
    QStringList labels;
    //! The figures compared.
    QStringList figures;
};

const ComparisonDimension& comparisonDimension(ComparisonKind kind);
const std::vector<ComparisonKind>& comparisonKinds();

//! The comparison of two periods along a dimension, composed from the side's sums of each period:
//! this period (:ID_APURACAO_CUSTO) against the other (:ID_APURACAO_OUTRA) for one branch
//! (:CODIGO_EMPRESA, 0 for every company), joined on branch and key so that a key found in one
//! period only still has its row, with empty figures on the other side, and named once per key
//! (ORDEM and the label columns as the side gives them). Per figure F it returns
//! F_ESTE, F_OUTRO, F_DIF (this minus other, an empty side counting as 0) and F_PERC (the
//! difference in percent of the other period's absolute figure; empty when that is empty or 0).
db::Statement comparisonStatement(ComparisonKind kind);

//! The column names of a figure in the comparison's rows.
QString thisColumn(const QString& figure);
QString otherColumn(const QString& figure);
QString differenceColumn(const QString& figure);
QString percentColumn(const QString& figure);

//! The calculated periods of the company of a period (:ID_APURACAO_CUSTO), other than it, latest
//! first: ID_APURACAO_CUSTO, DATA_INICIAL and DESCRICAO_PERIODO as the period list names it.
extern const db::Statement ComparablePeriods;

//! The direct and indirect cost of one key (:CHAVE) of a dimension for a branch filter
//! (:CODIGO_EMPRESA) over the last twelve calculated periods of the company of a period
//! (:ID_APURACAO_CUSTO) that start no later than it, oldest first: ID_APURACAO_CUSTO, DATA_INICIAL,
//! NOME_PERIODO ("MM/YYYY"), CUSTO_DIRETO, CUSTO_INDIRETO; a period without movements of the key
//! has 0. For a production line the figures are its actuals. The sums are the comparison's sides'.
db::Statement trendStatement(ComparisonKind kind);

//! The production line (ID_LINHA_PRODUCAO) of a row of the production-line view (:ID_APURACAO_LINHA),
//! whose trend is the line's.
extern const db::Statement ProductionLineOfRow;

//! How many periods a trend shows at most.
inline constexpr int TrendPeriods = 12;

} // namespace korva::costing
