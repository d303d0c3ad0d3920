#pragma once

#include "platform/db/Statement.h"

#include <QString>

namespace korva::contract {

//! The statements by which the module reaches the server's objects, in the Oracle text the suite's
//! server expects and the stand-in's SQLite text beside it.

//! Session parameter rows that the host leaves for the module (names start with "*BDE*").
extern const db::Statement SessionParameters;
extern const db::Statement DeleteSessionParameters;

//! Enabling the database role with its password; the statement text holds the password, so it is
//! never logged or shown. Then the session language settings and the session's current company
//! (parameter empresa).
db::Statement setRole(const QString& password);
extern const db::Statement SetNlsParameters;
extern const db::Statement SetEmpresa;

extern const db::Statement CompanyName;    // parameter empresa; column NOME
extern const db::Statement CompanyLogo;    // current company; column LOGOTIPO
extern const db::Statement CurrentCompany; // column EMPRESA
extern const db::Statement ServerDateTime; // column "Data"

//! The next value of a sequence named by code (validated as SCHEMA.NAME before this is called).
db::Statement nextSequenceValue(const QString& sequenceName);

} // namespace korva::contract
