#pragma once

#include "PeriodFigures.h"

namespace korva::db {
class Connection;
}

namespace korva::test {

//! The preview tests' reading of a period's results for every branch of its company through the
//! result views' own statements, independent of the comparison's side statements (the branch list, then per
//! branch the cost objects, apportionment groups, departmental cost and production lines). It reads on
//! whatever connection it is given, inside a transaction in progress too, so a preview reads its results
//! before they are rolled back.
class PeriodFiguresReader {
public:
    //! The results of period periodId of the head office company.
    static PeriodFigures read(db::Connection& connection, double periodId, double company);
};

} // namespace korva::test
