/*
 * Defines the column layout of the filter criteria as a query that yields five text columns and no
 * rows, worded for Oracle and for SQLite.
 */
#include "FilterStatements.h"

namespace korva::framework {

using db::FieldKind;

// As no row comes back, the Oracle casts matter for their widths, not their blanks: OU fills the 2
// characters of CONECTOR, and the longest operator names, such as MAIOR IGUAL with 11, fit the 15
// of OPERADOR.
const db::Statement FilterCriteria{
    {QStringLiteral("SELECT CAST(' ' AS CHAR(2)) CONECTOR,"),
     QStringLiteral("       CAST(' ' AS CHAR(30)) CAMPO,"),
     QStringLiteral("       CAST(' ' AS CHAR(15)) OPERADOR,"),
     QStringLiteral("       CAST(' ' AS CHAR(40)) VALOR1,"),
     QStringLiteral("       CAST(' ' AS CHAR(40)) VALOR2"), QStringLiteral("  FROM DUAL"),
     QStringLiteral(" where 1 = 0")},
    // The stand-in's CHAR would be a number affinity; text keeps the values as typed.
    {QStringLiteral("SELECT CAST(' ' AS TEXT) CONECTOR,"), QStringLiteral("       CAST(' ' AS TEXT) CAMPO,"),
     QStringLiteral("       CAST(' ' AS TEXT) OPERADOR,"), QStringLiteral("       CAST(' ' AS TEXT) VALOR1,"),
     QStringLiteral("       CAST(' ' AS TEXT) VALOR2"), QStringLiteral("  FROM DUAL"),
     QStringLiteral(" where 1 = 0")},
    {{QStringLiteral("CONECTOR"), FieldKind::Text},
     {QStringLiteral("CAMPO"), FieldKind::Text},
     {QStringLiteral("OPERADOR"), FieldKind::Text},
     {QStringLiteral("VALOR1"), FieldKind::Text},
     {QStringLiteral("VALOR2"), FieldKind::Text}}};

} // namespace korva::framework
