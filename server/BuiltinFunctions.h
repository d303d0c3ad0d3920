#pragma once

#include "SessionState.h"

#include <memory>

struct sqlite3;

namespace korva::server {

//! Oracle's built-in functions that the module's SQLite texts call: NVL, DECODE, TO_CHAR,
//! TO_DATE, LAST_DAY, TRUNC, SYSDATE, ADD_DAYS (Oracle's "date + n"), ADD_MONTHS, LPAD, RPAD; and
//! DBMS_SQL_PARSE(text), which compiles a text without running it (1, or the database's refusal).
//! Dates are text "YYYY-MM-DD HH:MM:SS"; Oracle's empty text counts as NULL.
void registerBuiltinFunctions(sqlite3* db, const std::shared_ptr<SessionState>& session);

} // namespace korva::server
