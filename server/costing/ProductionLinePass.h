#pragma once

#include "CostingPeriod.h"

#include <QtGlobal>

struct sqlite3;

namespace korva::server::costing {

class SequenceBlock;

//! Last step of a costing run: one APURACAO_LINHA row per production line of the period's companies
//! that produced within the period, with the quantity produced, the number of distinct production
//! days, and the line's part of the net cost of its cost object in the line's company.
//!
//! The net cost is what the cost object holds after apportionment: its direct ('D') and indirect
//! ('I') costs plus what it received, minus what it transferred out. What it transferred leaves its
//! direct and its indirect cost in proportion to the two (received amounts count as indirect), so
//! that neither goes below zero. Lines that share a cost object in one company share its net direct
//! and net indirect cost by quantity produced, each share rounded to the cent and the remainder on
//! the last line (highest id). Every cent of a cost object therefore lands on one line at most, and
//! the lines never add up to more than the period's cost.
class ProductionLinePass {
public:
    explicit ProductionLinePass(sqlite3* db)
        : m_db(db) {}

    //! Returns the number of lines written.
    qint64 run(const CostingPeriod& period, SequenceBlock& ids) const;

private:
    sqlite3* m_db;
};

} // namespace korva::server::costing
