#pragma once

#include "platform/db/DatabaseError.h"

#include <QString>

namespace korva::server::costing {

//! The user-defined errors the costing package raises, numbered as Oracle's
//! RAISE_APPLICATION_ERROR codes so that the client's translation table finds them.
enum class CostingErrorCode {
    UnknownPeriod = 20001,
    PeriodClosed = 20002,
    AlreadyCalculated = 20003,
    NotCalculated = 20004,
    AlreadyClosed = 20005,
    NotClosed = 20006,
    ApportionmentPercentOutOfRange = 20007,
    ClosingNotCalculated = 20008,
    AccountingPostingFailed = 20010,
};

//! The error the server raises: message "ORA-<code>: <text>".
db::DatabaseError costingError(CostingErrorCode code, const QString& text);

//! The standard refusal for a period in the wrong state, with its Portuguese text.
db::DatabaseError periodRefusal(CostingErrorCode code, double periodId);

//! The refusal of an apportionment group whose percentage to distribute lies outside 0 to 100.
db::DatabaseError apportionmentPercentRefusal(qint64 groupId, double percent);

} // namespace korva::server::costing
