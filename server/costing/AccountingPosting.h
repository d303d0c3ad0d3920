#pragma once

#include "CostingPeriod.h"

struct sqlite3;

namespace korva::server {
struct SessionState;
}

namespace korva::server::costing {

//! The online accounting posting that closing a period makes of its apportionment results.
//!
//! The stand-in keeps no ledger of its own for these entries, so the posting is its validation: each
//! 'R' movement of the period must land on a ledger account that still exists and is still a cost
//! account (TIPO_CUSTO 'D' or 'I'), and on a cost object that exists and has a classification. The
//! chart of accounts or the cost objects may have changed since the calculation, and a group target
//! may name a cost object that was never registered. Every offending movement becomes one
//! Inconsistency in the session (key: the movement's id) and the posting fails with
//! "ORA-20010: CTB_ONLINE - ...", which the client answers by writing and reporting them.
class AccountingPosting {
public:
    AccountingPosting(sqlite3* db, SessionState& session)
        : m_db(db)
        , m_session(session) {}

    //! Clears the session's pending inconsistencies, then validates; throws on the first failure.
    void post(const CostingPeriod& period) const;

private:
    sqlite3* m_db;
    SessionState& m_session;
};

} // namespace korva::server::costing
