#pragma once

#include "platform/db/Statement.h"

namespace korva::errors {

//! The statements of the error handler, in the Oracle text the suite's server expects and the
//! stand-in's SQLite text beside it. All run on the database "Data_Base".

//! The server's translation of an error message: parameter "1" (text), column MENSAGEM.
extern const db::Statement TranslateMessage;

//! Has the server write the inconsistencies of the session's last failed accounting posting into
//! KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO.
extern const db::Statement RecordInconsistencies;

//! Releases the session's pending inconsistencies and empties KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO
//! (every row: the table holds only what the last failure recorded).
extern const db::Statement ClearInconsistencies;

//! Every recorded inconsistency, all columns, plus DESCRICAO: the first 250 characters of
//! DESCRICAO_ERRO, short enough for a grid cell. Ordered by DATA, then ESPECIE.
extern const db::Statement Inconsistencies;

} // namespace korva::errors
