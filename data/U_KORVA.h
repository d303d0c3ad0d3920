#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

namespace korva::db {
class Query;
}

namespace korva {

//! Shared database routines of the module. Each runs its statements on the database "Data_Base"
//! with a query made for the one task and released before it returns.

//! The company's corporate name upper-cased in the letters a to z only; "<Todas>" for a code of 0
//! or less, without asking the server; empty when there is no such company.
QString NomeEmpresa(double codigoEmpresa);

//! The current company's logo, or a null image when it has none or anything fails.
QImage LogotipoEmpresa();

//! The session's current company code as an integer; 0 when the server has none.
QVariant EmpresaAtual();

//! The next value of a schema-qualified sequence named by the calling code. Every failure, a name
//! that is not SCHEMA.NAME included, becomes the error "Sequence <name> não existe!".
double ProximoSequencial(const QString& sequenceName);

//! The server's current date and time.
QDateTime DataHoraServidor();

//! Whether the query's current record holds changes not yet posted or applied.
bool RegistroAlterado(db::Query* query);

//! Takes over the session parameter rows the host left for the module: one "name=value" line per
//! row in n_value order, each ended by a line break, and deletes the rows.
QString LeParametrosSessao();

//! value if condition converts to true, else otherwise.
QVariant IIF(const QVariant& condition, const QVariant& value, const QVariant& otherwise);

//! Upper case in the ASCII letters a to z only; accented letters keep their case ("MARçO").
QString UpperAscii(const QString& text);

} // namespace korva
