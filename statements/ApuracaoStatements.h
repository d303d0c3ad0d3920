#pragma once

#include "platform/db/Statement.h"

namespace korva::costing {

//! The statements of the costing period list and editor, in the Oracle text and the stand-in's
//! SQLite text side by side.

//! The periods of one company (:CODIGO_EMPRESA), newest first, with their three descriptions.
extern const db::Statement PeriodList;
//! The cached changes of a period: insert all eight columns; change only key, company and dates;
//! delete by the old key.
extern const db::Statement PeriodInsert;
extern const db::Statement PeriodModify;
extern const db::Statement PeriodDelete;
//! Every company but the ordinary branches of others.
extern const db::Statement HeadOffices;
//! The head office of a company (:codigo_empresa_conectada).
extern const db::Statement HeadOfficeOf;
//! The first and last day of a new period for a company (:CODIGO_EMPRESA).
extern const db::Statement DefaultDates;
//! Another period of the company (:codigo_empresa, :id_apuracao_custo) that shares a day with
//! :data_inicial to :data_final.
extern const db::Statement PeriodOverlap;
//! Locks the company's row (:codigo_empresa) until the transaction ends, so that the periods of a
//! company are checked and written by one session at a time.
extern const db::Statement CompanyPeriodsLock;
//! The dependent rows of a period (:id_apuracao_custo).
extern const db::Statement DeleteProductionLines;
extern const db::Statement DeleteMovements;
//! The status columns of a period as the server has them (:ID_APURACAO_CUSTO).
extern const db::Statement PeriodStatus;
//! The description of a period starting on :DATA_INICIAL, as the list query gives it.
extern const db::Statement PeriodDescription;
//! The four server routines, each in a block that commits (:ID_APURACAO_CUSTO).
extern const db::Statement CalculateBlock;
extern const db::Statement UndoCalculationBlock;
extern const db::Statement CloseBlock;
extern const db::Statement UndoClosingBlock;
//! A preview of the calculation: the calculation routines in blocks without their COMMIT, so that
//! what they write stays in the session's transaction until the preview rolls it back
//! (:ID_APURACAO_CUSTO).
extern const db::Statement PreviewCalculateBlock;
extern const db::Statement PreviewUndoCalculationBlock;
//! The end of a preview that began the session's transaction: everything it wrote undone.
extern const db::Statement PreviewRollback;
//! A preview inside a transaction already in progress: it marks where it starts, and undoes only
//! what it wrote itself, leaving the earlier work of the transaction as it was.
extern const db::Statement PreviewSavepoint;
extern const db::Statement PreviewRollbackToSavepoint;
//! The sequence that numbers new periods (ID_APURACAO_CUSTO), read through the shared routine
//! ProximoSequencial.
extern const QString PeriodSequence;

} // namespace korva::costing
