#include "ErrorStatements.h"

namespace korva::errors {

using db::FieldKind;
using db::Statement;

// The stand-in registers the package function under one flat name.
const Statement TranslateMessage{
    {QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual")},
    {QStringLiteral("select PKG_ERRO_MENSAGEM_ERRO(:1) mensagem from dual")},
    {{QStringLiteral("MENSAGEM"), FieldKind::Text}}};

// The Oracle blocks are one line each: the server receives the pieces joined without line breaks.
const Statement RecordInconsistencies{
    {QStringLiteral("BEGIN") +
     QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
     QStringLiteral("END;")},
    {QStringLiteral("CALL KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA;")}};

const Statement ClearInconsistencies{
    {QStringLiteral("BEGIN") +
     QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
     QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;")},
    {QStringLiteral("CALL KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA;"),
     QStringLiteral("DELETE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;")}};

namespace {
const QStringList inconsistenciesText{
    QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"),
    QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"),
    QStringLiteral(" order by i.data, i.especie")};
} // namespace

// Both dialects read the same text.
const Statement Inconsistencies{
    inconsistenciesText, inconsistenciesText, {{QStringLiteral("DESCRICAO"), FieldKind::Text}}};

} // namespace korva::errors
