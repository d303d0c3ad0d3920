#pragma once

namespace korva::db {
class Connection;
}

namespace korva::server {

struct SessionState;

//! Registers the stand-in's costing package on a connection, as the procedures
//! KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO, DESFAZER_APURACAO_CUSTO, FECHAR_APURACAO and
//! DESFAZER_FECHAMENTO_APURACAO, each taking the period's ID_APURACAO_CUSTO. They stamp the period
//! with the server clock and session.user, and record accounting inconsistencies in session, which
//! must outlive the connection's use of them. Refusals are db::DatabaseError "ORA-200xx: ...":
//!
//! | code | refusal |
//! |---|---|
//! | 20001 | no such period (all four) |
//! | 20002 | the period is closed (calculate, undo the calculation) |
//! | 20003 | the period is already calculated (calculate) |
//! | 20004 | the period is not calculated (undo the calculation) |
//! | 20005 | the period is already closed (close) |
//! | 20006 | the period is not closed (undo the closing) |
//! | 20007 | an apportionment group's percentage lies outside 0 to 100 (calculate) |
//! | 20008 | the period is not calculated (close) |
//! | 20010 | "CTB_ONLINE - ...": the accounting posting of the closing failed (close) |
void registerCostingProcedures(db::Connection& connection, SessionState& session);

} // namespace korva::server
