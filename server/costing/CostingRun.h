#pragma once

#include "CostingPeriod.h"

#include <QtGlobal>

struct sqlite3;

namespace korva::server::costing {

//! How long each pass of a costing run took, in milliseconds (the benchmark's figures per pass).
struct CostingPassTimes {
    double directCosts = 0;
    double apportionment = 0;
    double productionLines = 0;
};

//! How many rows a costing run wrote, by kind, and how long its passes took.
struct CostingRunTotals {
    qint64 costMovements = 0;          // origin 'D' and 'I'
    qint64 apportionmentMovements = 0; // origin 'R'
    qint64 productionLines = 0;
    CostingPassTimes milliseconds;
};

//! One departmental costing run of an open, not yet calculated period: direct and indirect costs,
//! then apportionment, then production lines, with movement and line ids taken in blocks from
//! KORVA_CST.SQ_APURACAO_MOVIMENTO and KORVA_CST.SQ_APURACAO_LINHA. It writes only result rows; the
//! caller stamps the period.
class CostingRun {
public:
    explicit CostingRun(sqlite3* db)
        : m_db(db) {}

    CostingRunTotals run(const CostingPeriod& period) const;

private:
    sqlite3* m_db;
};

} // namespace korva::server::costing
