#pragma once

#include "SessionState.h"

#include <memory>

namespace korva::db {
class Connection;
}

namespace korva::server {

//! Registers the session's stored procedures on a stand-in connection:
//! KORVA.SET_NLS_PARAMETERS, KORVA.PKG_KORVA.SET_EMPRESA(empresa), KORVA.SET_ROLE(role, password)
//! (the stand-in of "SET ROLE ... IDENTIFIED BY ..."), and
//! KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA / ZERA_INCONSISTENCIA.
void registerSessionProcedures(db::Connection& connection, const std::shared_ptr<SessionState>& session);

} // namespace korva::server
