#pragma once

#include "SessionState.h"

#include <memory>

struct sqlite3;

namespace korva::server {

//! The server packages' functions, under the names the SQLite texts use in place of Oracle's
//! qualified ones:
//!
//! | SQLite                      | Oracle                                   |
//! |-----------------------------|------------------------------------------|
//! | NEXTVAL('SCHEMA.SEQ')       | SCHEMA.SEQ.NEXTVAL                       |
//! | PKG_KORVA_GET_EMPRESA()     | KORVA.PKG_KORVA.GET_EMPRESA              |
//! | PKG_KORVA_GET_NO_INSERT()   | KORVA.PKG_KORVA.GET_NO_INSERT (and _UPDATE, _DELETE) |
//! | PKG_ERRO_MENSAGEM_ERRO(msg) | KORVA.PKG_ERRO.MENSAGEM_ERRO             |
//! | PKG_CONTA_CONTABIL_NIVEL(c) | KORVA_FIS.PKG_CONTA_CONTABIL.NIVEL       |
//! | KORVA_SESSION_USER()        | USER                                     |
void registerPackageFunctions(sqlite3* db, const std::shared_ptr<SessionState>& session);

} // namespace korva::server
