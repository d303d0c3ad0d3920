#include "StatementCheckStatements.h"

namespace korva::server {

// The stand-in has no cursors: its function compiles the text and discards it in one call.
const db::Statement ParseCheck{
    {QStringLiteral("DECLARE"), QStringLiteral("  C INTEGER;"), QStringLiteral("BEGIN"),
     QStringLiteral("  C := DBMS_SQL.OPEN_CURSOR;"), QStringLiteral("  BEGIN"),
     QStringLiteral("    DBMS_SQL.PARSE(C, :STATEMENT_TEXT, DBMS_SQL.NATIVE);"),
     QStringLiteral("  EXCEPTION"), QStringLiteral("    WHEN OTHERS THEN"),
     QStringLiteral("      DBMS_SQL.CLOSE_CURSOR(C);"), QStringLiteral("      RAISE;"),
     QStringLiteral("  END;"), QStringLiteral("  DBMS_SQL.CLOSE_CURSOR(C);"), QStringLiteral("END;")},
    {QStringLiteral("SELECT DBMS_SQL_PARSE(:STATEMENT_TEXT) PARSED FROM DUAL")}};

} // namespace korva::server
