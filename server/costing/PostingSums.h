#pragma once

#include "Apportionment.h"
#include "CostingPeriod.h"

#include <vector>

struct sqlite3;

namespace korva::server::costing {

//! The postings of one company, cost object and ledger account summed, with the account's origin.
struct PostingSum {
    CostKey key;
    char origin = 'D'; // the account's TIPO_CUSTO, 'D' (direct) or 'I' (indirect)
    double amount = 0; // the plain sum, not rounded
};

//! Sums the postings of the period's companies (KORVA_PERIOD_COMPANIES) within the period's whole
//! days on direct and indirect cost accounts, per company, cost object and ledger account, in the
//! order of those keys. The postings are read once through the covering index LANCAMENTO_CUSTEIO and
//! summed in a hash table: SQLite's GROUP BY would sort every posting first, and look its account up
//! once per posting, where here the few cost accounts are read once.
std::vector<PostingSum> sumPostings(sqlite3* db, const CostingPeriod& period);

} // namespace korva::server::costing
