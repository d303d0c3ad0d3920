#pragma once

#include "platform/db/Statement.h"

namespace korva::server {

//! Has the server parse one statement, bound as the text parameter :STATEMENT_TEXT, without running
//! it: on Oracle an anonymous block opens a DBMS_SQL cursor, parses the text on it (queries, DML and
//! PL/SQL blocks are parsed and their names resolved, not executed) and closes the cursor, also when
//! the parse fails; the stand-in compiles the text on the session's database (DBMS_SQL_PARSE). A
//! refusal is the server's error. DBMS_SQL.PARSE runs DDL and session control at once: such texts
//! must never be handed to it.
extern const db::Statement ParseCheck;

} // namespace korva::server
