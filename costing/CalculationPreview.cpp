#include "CalculationPreview.h"

#include "PreviewTransaction.h"
#include "platform/db/Connection.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementRunner.h"
#include "statements/ApuracaoStatements.h"

namespace korva::costing {

namespace {

const QString PeriodKey = QStringLiteral("ID_APURACAO_CUSTO");

db::StatementRunner::Lookup periodParameter(double periodId) {
    return [periodId](const QString& name) -> std::optional<QVariant> {
        if (name.compare(PeriodKey, Qt::CaseInsensitive) == 0)
            return QVariant(periodId);
        return std::nullopt;
    };
}

} // namespace

CalculationPreview::CalculationPreview(db::Connection& connection)
    : m_connection(connection) {}

void CalculationPreview::run(double periodId, const Reader& read, const Reader& readSaved) const {
    PreviewTransaction transaction(m_connection);
    const db::StatementRunner::Lookup period = periodParameter(periodId);
    // Read in the same transaction as the new results, so that both sides are of one moment.
    if (readSaved)
        readSaved(m_connection);
    // The state is taken inside the transaction, so that the preview starts from what the server
    // holds now rather than from what the caller last read.
    if (calculatedOnServer(periodId))
        db::StatementRunner::execute(m_connection, PreviewUndoCalculationBlock.text(m_connection.dialect()),
                                     period);
    db::StatementRunner::execute(m_connection, PreviewCalculateBlock.text(m_connection.dialect()), period);
    if (read)
        read(m_connection);
    transaction.rollback();
}

bool CalculationPreview::calculatedOnServer(double periodId) const {
    db::PreparedStatement status = db::StatementRunner::select(
        m_connection, PeriodStatus.text(m_connection.dialect()), periodParameter(periodId));
    // A period the server no longer holds is left to the calculation routine, which refuses it.
    if (!status.query().next())
        return false;
    const QVariant calculatedAt = status.query().value(QStringLiteral("DATA_APURACAO"));
    return !calculatedAt.isNull() && !calculatedAt.toString().isEmpty();
}

} // namespace korva::costing
