#include "ApuracaoStatements.h"

namespace korva::costing {

using db::FieldKind;
using db::Statement;

namespace {

// Oracle concatenation treats an empty operand as empty text; the stand-in's SQLite does not.
const QString DescriptionsOracle = QStringLiteral("       TO_CHAR(AC.DATA_APURACAO, 'DD/MM/YYYY HH24:MI') || "
                                                  "' - ' || AC.USUARIO_APURACAO DESCRICAO_APURACAO,\n"
                                                  "       TO_CHAR(AC.DATA_FECHAMENTO, 'DD/MM/YYYY HH24:MI') "
                                                  "|| ' - ' || AC.USUARIO_FECHAMENTO DESCRICAO_FECHAMENTO");
const QString DescriptionsStandIn =
    QStringLiteral("       IFNULL(TO_CHAR(AC.DATA_APURACAO, 'DD/MM/YYYY HH24:MI'), '') || ' - ' || "
                   "IFNULL(AC.USUARIO_APURACAO, '') "
                   "DESCRICAO_APURACAO,\n"
                   "       IFNULL(TO_CHAR(AC.DATA_FECHAMENTO, 'DD/MM/YYYY HH24:MI'), '') || ' - ' || "
                   "IFNULL(AC.USUARIO_FECHAMENTO, '') "
                   "DESCRICAO_FECHAMENTO");

const QHash<QString, FieldKind> TextDescriptions{{QStringLiteral("DESCRICAO_PERIODO"), FieldKind::Text},
                                                 {QStringLiteral("DESCRICAO_APURACAO"), FieldKind::Text},
                                                 {QStringLiteral("DESCRICAO_FECHAMENTO"), FieldKind::Text}};

// The list's own condition sits inside a derived table and its ordering in the ORDER BY section, so
// that the filter builder and title sorting rewrite only their sections and the text still runs.
QStringList periodList(const QString& descriptions) {
    return {
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("SELECT AC.ID_APURACAO_CUSTO, AC.CODIGO_EMPRESA, AC.DATA_INICIAL, AC.DATA_FINAL,"),
        QStringLiteral(
            "       AC.DATA_APURACAO, AC.USUARIO_APURACAO, AC.DATA_FECHAMENTO, AC.USUARIO_FECHAMENTO,"),
        QStringLiteral("       TO_CHAR(AC.DATA_INICIAL, 'MONTHYYYY', 'NLS_LANGUAGE=BRAZILIAN PORTUGUESE') "
                       "DESCRICAO_PERIODO,"),
        descriptions,
        QStringLiteral("  FROM KORVA_CST.APURACAO_CUSTO AC"),
        QStringLiteral(" WHERE AC.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral(")"),
        QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral("ORDER BY DATA_INICIAL DESC")};
}

QStringList block(const QString& routine) {
    return {QStringLiteral("BEGIN"),
            QStringLiteral("  KORVA_CST.PKG_APURACAO_CUSTO.%1(:ID_APURACAO_CUSTO);").arg(routine),
            QStringLiteral("  COMMIT;"), QStringLiteral("END;")};
}

QStringList standInBlock(const QString& routine) {
    return {QStringLiteral("CALL KORVA_CST.PKG_APURACAO_CUSTO.%1(:ID_APURACAO_CUSTO);").arg(routine),
            QStringLiteral("COMMIT;")};
}

// The same blocks without their COMMIT: the routines themselves never commit, so their work stays
// in the session's transaction.
QStringList uncommittedBlock(const QString& routine) {
    return {QStringLiteral("BEGIN"),
            QStringLiteral("  KORVA_CST.PKG_APURACAO_CUSTO.%1(:ID_APURACAO_CUSTO);").arg(routine),
            QStringLiteral("END;")};
}

QStringList uncommittedStandInBlock(const QString& routine) {
    return {QStringLiteral("CALL KORVA_CST.PKG_APURACAO_CUSTO.%1(:ID_APURACAO_CUSTO);").arg(routine)};
}

const QString PreviewSavepointName = QStringLiteral("KORVA_SIMULACAO");

// The same text serves both dialects; the columns computed by concatenation are declared.
const QStringList HeadOfficeLines{
    QStringLiteral("SELECT E.CODIGO_EMPRESA \"Codigo Empresa\","),
    QStringLiteral("       E.CODIGO_EMPRESA || '-' || E.RAZAO_SOCIAL EMPRESA,"),
    QStringLiteral("       E.RAZAO_SOCIAL \"Razão Social\","),
    QStringLiteral("       E.CODIGO_EMPRESA"),
    QStringLiteral("  FROM KORVA_FIS.EMPRESA E"),
    QStringLiteral(" WHERE E.CODIGO_EMPRESA NOT IN (SELECT F.CODIGO_EMPRESA_FILIAL"),
    QStringLiteral("                                  FROM KORVA_FIS.FILIAL F"),
    QStringLiteral("                                 WHERE F.CODIGO_EMPRESA <> F.CODIGO_EMPRESA_FILIAL"),
    QStringLiteral("                                   AND F.COLIGADA = 0)")};

Statement routine(const QString& name) {
    return Statement(block(name), standInBlock(name));
}

} // namespace

const Statement PeriodList{periodList(DescriptionsOracle), periodList(DescriptionsStandIn), TextDescriptions};

const Statement PeriodInsert{
    {QStringLiteral("INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, DATA_INICIAL, "
                    "DATA_FINAL, DATA_APURACAO, USUARIO_APURACAO, DATA_FECHAMENTO, USUARIO_FECHAMENTO)"),
     QStringLiteral(
         "VALUES (:ID_APURACAO_CUSTO, :CODIGO_EMPRESA, :DATA_INICIAL, :DATA_FINAL, :DATA_APURACAO, "
         ":USUARIO_APURACAO, :DATA_FECHAMENTO, :USUARIO_FECHAMENTO)")}};

const Statement PeriodModify{{QStringLiteral("UPDATE KORVA_CST.APURACAO_CUSTO SET"),
                              QStringLiteral("  ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO,"),
                              QStringLiteral("  CODIGO_EMPRESA = :CODIGO_EMPRESA,"),
                              QStringLiteral("  DATA_INICIAL = :DATA_INICIAL,"),
                              QStringLiteral("  DATA_FINAL = :DATA_FINAL"),
                              QStringLiteral("WHERE ID_APURACAO_CUSTO = :OLD_ID_APURACAO_CUSTO")}};

const Statement PeriodDelete{{QStringLiteral(
    "DELETE FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = :OLD_ID_APURACAO_CUSTO")}};

const Statement HeadOffices{HeadOfficeLines,
                            HeadOfficeLines,
                            {{QStringLiteral("EMPRESA"), FieldKind::Text},
                             {QStringLiteral("Codigo Empresa"), FieldKind::Number},
                             {QStringLiteral("CODIGO_EMPRESA"), FieldKind::Number}}};

const Statement HeadOfficeOf{{QStringLiteral(
    "select codigo_empresa from korva_fis.filial where codigo_empresa_filial = :codigo_empresa_conectada")}};

const Statement DefaultDates{
    {QStringLiteral("SELECT NVL(TMP.ULTIMO_DIA_APURADO + 1, TRUNC(SYSDATE)) DATA_INICIAL,"),
     QStringLiteral("       LAST_DAY(NVL(TMP.ULTIMO_DIA_APURADO + 1, TRUNC(SYSDATE))) DATA_FINAL"),
     QStringLiteral("  FROM (SELECT MAX(AC.DATA_FINAL) ULTIMO_DIA_APURADO"),
     QStringLiteral("          FROM KORVA_CST.APURACAO_CUSTO AC"),
     QStringLiteral("         WHERE AC.CODIGO_EMPRESA = :CODIGO_EMPRESA) TMP")},
    {QStringLiteral("SELECT NVL(ADD_DAYS(TMP.ULTIMO_DIA_APURADO, 1), TRUNC(SYSDATE())) DATA_INICIAL,"),
     QStringLiteral("       LAST_DAY(NVL(ADD_DAYS(TMP.ULTIMO_DIA_APURADO, 1), TRUNC(SYSDATE()))) DATA_FINAL"),
     QStringLiteral("  FROM (SELECT MAX(AC.DATA_FINAL) ULTIMO_DIA_APURADO"),
     QStringLiteral("          FROM KORVA_CST.APURACAO_CUSTO AC"),
     QStringLiteral("         WHERE AC.CODIGO_EMPRESA = :CODIGO_EMPRESA) TMP")},
    {{QStringLiteral("DATA_INICIAL"), FieldKind::DateTime},
     {QStringLiteral("DATA_FINAL"), FieldKind::DateTime}}};

// Two periods overlap when each starts no later than the other ends, bounds included: this also
// finds an existing period that lies inside the new one.
const Statement PeriodOverlap{{QStringLiteral("select 1 existe"),
                               QStringLiteral("  from korva_cst.apuracao_custo a"),
                               QStringLiteral(" where a.codigo_empresa = :codigo_empresa"),
                               QStringLiteral("   and a.data_inicial <= :data_final"),
                               QStringLiteral("   and a.data_final >= :data_inicial"),
                               QStringLiteral("   and a.id_apuracao_custo <> :id_apuracao_custo")}};

// SQLite has no row locks: the stand-in's writing transaction holds the database's write lock
// from its start, so there the statement only reads the row.
const Statement CompanyPeriodsLock{
    {QStringLiteral("select e.codigo_empresa"), QStringLiteral("  from korva_fis.empresa e"),
     QStringLiteral(" where e.codigo_empresa = :codigo_empresa"), QStringLiteral("   for update")},
    {QStringLiteral("select e.codigo_empresa"), QStringLiteral("  from korva_fis.empresa e"),
     QStringLiteral(" where e.codigo_empresa = :codigo_empresa")}};

// SQLite takes no alias in DELETE.
const Statement DeleteProductionLines{
    {QStringLiteral("delete from korva_cst.apuracao_linha a where a.id_apuracao_custo = :id_apuracao_custo")},
    {QStringLiteral("delete from korva_cst.apuracao_linha where id_apuracao_custo = :id_apuracao_custo")}};

const Statement DeleteMovements{
    {QStringLiteral(
        "delete from korva_cst.apuracao_movimento a where a.id_apuracao_custo = :id_apuracao_custo")},
    {QStringLiteral(
        "delete from korva_cst.apuracao_movimento where id_apuracao_custo = :id_apuracao_custo")}};

const Statement PeriodStatus{
    {QStringLiteral(
         "SELECT AC.DATA_APURACAO, AC.USUARIO_APURACAO, AC.DATA_FECHAMENTO, AC.USUARIO_FECHAMENTO,"),
     DescriptionsOracle, QStringLiteral("  FROM KORVA_CST.APURACAO_CUSTO AC"),
     QStringLiteral(" WHERE AC.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO")},
    {QStringLiteral(
         "SELECT AC.DATA_APURACAO, AC.USUARIO_APURACAO, AC.DATA_FECHAMENTO, AC.USUARIO_FECHAMENTO,"),
     DescriptionsStandIn, QStringLiteral("  FROM KORVA_CST.APURACAO_CUSTO AC"),
     QStringLiteral(" WHERE AC.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO")},
    TextDescriptions};

// The month is formatted exactly as the list query formats it, so that a period saved from the
// client reads as it will after the list is reloaded.
const QStringList PeriodDescriptionLines{
    QStringLiteral(
        "SELECT TO_CHAR(:DATA_INICIAL, 'MONTHYYYY', 'NLS_LANGUAGE=BRAZILIAN PORTUGUESE') DESCRICAO_PERIODO"),
    QStringLiteral("  FROM DUAL")};

const Statement PeriodDescription{
    PeriodDescriptionLines, PeriodDescriptionLines, {{QStringLiteral("DESCRICAO_PERIODO"), FieldKind::Text}}};

const Statement CalculateBlock = routine(QStringLiteral("APURAR_CUSTO"));
const Statement UndoCalculationBlock = routine(QStringLiteral("DESFAZER_APURACAO_CUSTO"));
const Statement CloseBlock = routine(QStringLiteral("FECHAR_APURACAO"));
const Statement UndoClosingBlock = routine(QStringLiteral("DESFAZER_FECHAMENTO_APURACAO"));

const Statement PreviewCalculateBlock{uncommittedBlock(QStringLiteral("APURAR_CUSTO")),
                                      uncommittedStandInBlock(QStringLiteral("APURAR_CUSTO"))};
const Statement PreviewUndoCalculationBlock{
    uncommittedBlock(QStringLiteral("DESFAZER_APURACAO_CUSTO")),
    uncommittedStandInBlock(QStringLiteral("DESFAZER_APURACAO_CUSTO"))};

// The transaction control of a preview is written as PL/SQL blocks on Oracle, so that the server
// can parse them as it parses every other statement of the module (a bare ROLLBACK or SAVEPOINT is
// no query, DML or block). SQLite keeps a savepoint on its stack after rolling back to it, so the
// stand-in also releases it; Oracle's savepoints end with the transaction.
const Statement PreviewRollback{
    {QStringLiteral("BEGIN"), QStringLiteral("  ROLLBACK;"), QStringLiteral("END;")},
    {QStringLiteral("ROLLBACK;")}};
const Statement PreviewSavepoint{{QStringLiteral("BEGIN"),
                                  QStringLiteral("  SAVEPOINT %1;").arg(PreviewSavepointName),
                                  QStringLiteral("END;")},
                                 {QStringLiteral("SAVEPOINT %1;").arg(PreviewSavepointName)}};
const Statement PreviewRollbackToSavepoint{
    {QStringLiteral("BEGIN"), QStringLiteral("  ROLLBACK TO SAVEPOINT %1;").arg(PreviewSavepointName),
     QStringLiteral("END;")},
    {QStringLiteral("ROLLBACK TO SAVEPOINT %1;").arg(PreviewSavepointName),
     QStringLiteral("RELEASE SAVEPOINT %1;").arg(PreviewSavepointName)}};

const QString PeriodSequence = QStringLiteral("KORVA_CST.SQ_APURACAO_CUSTO");

} // namespace korva::costing
