#pragma once

#include "CostingPeriod.h"
#include "server/SqliteStatement.h"

namespace korva::server::costing {

//! The companies whose source rows a period's run takes, as a subquery on ":EMPRESA": the period's
//! own company and the ordinary branches (COLIGADA = 0) that KORVA_FIS.FILIAL lists under it. An
//! associated company (COLIGADA = 1) is a company of its own in the branch list of the result views
//! and runs its own periods; taking its rows here too would cost them twice.
#define KORVA_PERIOD_COMPANIES                                                                               \
    "(SELECT :EMPRESA UNION SELECT F.CODIGO_EMPRESA_FILIAL FROM KORVA_FIS.FILIAL F"                          \
    "  WHERE F.CODIGO_EMPRESA = :EMPRESA AND F.COLIGADA = 0)"

//! Binds what delimits a period's source rows in the costing statements:
//! - ":EMPRESA", the period's company (KORVA_PERIOD_COMPANIES);
//! - ":INICIO" and ":FIM", the first day and the day after the last one as "YYYY-MM-DD", for the
//!   condition DATA >= :INICIO AND DATA < :FIM. Dates are stored as "YYYY-MM-DD[ HH:MM:SS]" text, so
//!   this takes whole days, the last day up to 23:59:59 included, and still uses the date indexes.
void bindPeriodScope(SqliteStatement& statement, const CostingPeriod& period);

} // namespace korva::server::costing
