/*
 * Checks a period's apportionment movements before it can be closed. One query returns just the
 * faulty 'R' movements with a flag per kind of fault, describe() turns the flags into text, and
 * post() stores one Inconsistency per row in the shared session. The exception is thrown after the
 * last row, so the session then holds the full list and not only its first entry.
 */
#include "AccountingPosting.h"

#include "CostingError.h"
#include "server/SessionState.h"
#include "server/SqliteStatement.h"

#include <QStringList>

namespace korva::server::costing {

namespace {

// The flags in columns 4 to 7 mirror the conditions of the WHERE, so a returned row has at least
// one set. The columns are read by position, which fixes their order. COALESCE makes a NULL
// TIPO_CUSTO count as no cost account; NOT IN on a bare NULL would let it pass.
constexpr const char* selectFaults =
    "SELECT M.ID_APURACAO_MOVIMENTO, M.CODIGO_EMPRESA, M.CODIGO_OBJETO_CUSTO, M.CODIGO_CONTA_CONTABIL,"
    "       C.CODIGO_CONTA_CONTABIL IS NULL AS SEM_CONTA,"
    "       C.CODIGO_CONTA_CONTABIL IS NOT NULL AND COALESCE(C.TIPO_CUSTO, '') NOT IN ('D', 'I') AS "
    "NAO_CUSTO,"
    "       O.CODIGO_OBJETO_CUSTO IS NULL AS SEM_OBJETO,"
    "       O.CODIGO_OBJETO_CUSTO IS NOT NULL AND TRIM(O.CLASSIFICACAO) = '' AS SEM_CLASSIFICACAO,"
    "       C.CONTA"
    "  FROM KORVA_CST.APURACAO_MOVIMENTO M"
    "  LEFT JOIN KORVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = M.CODIGO_CONTA_CONTABIL"
    "  LEFT JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = M.CODIGO_OBJETO_CUSTO"
    " WHERE M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO AND M.ORIGEM = 'R'"
    "   AND (C.CODIGO_CONTA_CONTABIL IS NULL OR COALESCE(C.TIPO_CUSTO, '') NOT IN ('D', 'I')"
    "        OR O.CODIGO_OBJETO_CUSTO IS NULL OR TRIM(O.CLASSIFICACAO) = '')"
    " ORDER BY M.ID_APURACAO_MOVIMENTO";

QString describe(const SqliteStatement& row) {
    const QString account = QString::number(row.toInt(3));
    const QString costObject = QString::number(row.toInt(2));
    QStringList reasons;
    if (row.toInt(4) != 0)
        reasons << QStringLiteral("conta contábil %1 não cadastrada").arg(account);
    if (row.toInt(5) != 0)
        reasons << QStringLiteral("conta contábil %1 (%2) não é conta de custo").arg(account, row.text(8));
    if (row.toInt(6) != 0)
        reasons << QStringLiteral("objeto de custo %1 não cadastrado").arg(costObject);
    if (row.toInt(7) != 0)
        reasons << QStringLiteral("objeto de custo %1 sem classificação").arg(costObject);
    // Both values go into a single arg() call, which replaces the markers in one pass, so a "%1"
    // inside an account's text is left as it is.
    return QStringLiteral("Rateio do objeto de custo %1: %2")
        .arg(costObject, reasons.join(QStringLiteral("; ")));
}

} // namespace

void AccountingPosting::post(const CostingPeriod& period) const {
    // Entries left from an earlier attempt would make the check after the loop fail for a period
    // without faults.
    m_session.pendingInconsistencies.clear();
    const QDateTime postingDate(period.dataFinal, QTime(0, 0));
    // Fifteen significant digits keep the id in plain form: 1234567 stays 1234567, where the
    // default of six would give 1.23457e+06.
    const QString document = QString::number(period.id, 'g', 15);

    SqliteStatement select(m_db, selectFaults);
    select.bind(":ID_APURACAO_CUSTO", period.id);
    while (select.step()) {
        Inconsistency inconsistency;
        inconsistency.codigoEmpresa = static_cast<double>(select.toInt(1));
        inconsistency.data = postingDate;
        inconsistency.chave = static_cast<double>(select.toInt(0));
        inconsistency.especie = QStringLiteral("APURACAO CUSTO");
        inconsistency.documento = document;
        inconsistency.descricaoErro = describe(select);
        m_session.pendingInconsistencies.push_back(std::move(inconsistency));
    }
    if (!m_session.pendingInconsistencies.empty())
        throw costingError(CostingErrorCode::AccountingPostingFailed,
                           QStringLiteral("CTB_ONLINE - Inconsistências na contabilização do rateio da "
                                          "apuração de custo %1 (%2 lançamento(s))")
                               .arg(document)
                               .arg(m_session.pendingInconsistencies.size()));
}

} // namespace korva::server::costing
