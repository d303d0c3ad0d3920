/*
 * Pairs Oracle and SQLite texts for preparing a session and reading its company, the server's date
 * and sequence numbers. Fixed texts are constants; a role password and a sequence name cannot be
 * bound, so two functions build those statements from their argument at each call. A third list,
 * where given, declares a result column and its kind. SetEmpresa comes before CurrentCompany and
 * CompanyLogo, which read the company back from the session.
 */
#include "ServerContract.h"

#include "platform/db/SqlQuoting.h"

namespace korva::contract {

using db::FieldKind;
using db::Statement;

// The stand-in keeps the session's rows in its TEMP schema, as the server keeps them per session.
const Statement SessionParameters{
    {QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value")},
    {QStringLiteral("select * from temp.korva_session where name like '*BDE*%' order by n_value")}};

const Statement DeleteSessionParameters{
    {QStringLiteral("delete korva.korva_session where name like '*BDE*%'")},
    {QStringLiteral("delete from temp.korva_session where name like '*BDE*%'")}};

// Oracle takes no bind variable in SET ROLE: the password goes in as a quoted identifier, quotes
// doubled, and the stand-in receives it as a quoted literal.
Statement setRole(const QString& password) {
    return Statement(
        {QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + db::SqlQuoting::identifier(password)},
        {QStringLiteral("CALL KORVA.SET_ROLE('KORVA_USER', ") + db::SqlQuoting::textLiteral(password) +
         QStringLiteral(")")});
}

const Statement SetNlsParameters{{QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;")},
                                 {QStringLiteral("CALL KORVA.SET_NLS_PARAMETERS")}};

const Statement SetEmpresa{{QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;")},
                           {QStringLiteral("CALL KORVA.PKG_KORVA.SET_EMPRESA(:empresa)")}};

// One text serves both dialects, as it uses nothing that only Oracle understands.
const Statement CompanyName{
    {QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")}};

// The second line starts with a blank of its own, and there is no parameter: the session's company
// selects the row.
const Statement CompanyLogo{{QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
                             QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")},
                            {QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
                             QStringLiteral(" WHERE CODIGO_EMPRESA = PKG_KORVA_GET_EMPRESA()")}};

const Statement CurrentCompany{{QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")},
                               {QStringLiteral("select PKG_KORVA_GET_EMPRESA() EMPRESA from dual")},
                               {{QStringLiteral("EMPRESA"), FieldKind::Number}}};

// The quotes keep the column name in mixed case; Oracle would fold an unquoted name to DATA.
const Statement ServerDateTime{{QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")},
                               {QStringLiteral("SELECT SYSDATE() \"Data\" FROM DUAL")},
                               {{QStringLiteral("Data"), FieldKind::DateTime}}};

Statement nextSequenceValue(const QString& sequenceName) {
    return Statement(
        {QStringLiteral("SELECT ") + sequenceName + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")},
        {QStringLiteral("SELECT NEXTVAL(") + db::SqlQuoting::textLiteral(sequenceName) +
         QStringLiteral(") SEQUENCIAL FROM DUAL")},
        {{QStringLiteral("SEQUENCIAL"), FieldKind::Number}});
}

} // namespace korva::contract
