/*
 * Builds the exceptions that the costing code throws. costingError() puts the numeric code in
 * front of a text, and the other two functions choose the text and go through it, so the messages
 * share one format, such as "ORA-20001: ..." for UnknownPeriod.
 */
#include "CostingError.h"

namespace korva::server::costing {

db::DatabaseError costingError(CostingErrorCode code, const QString& text) {
    // The text is inserted last, so a percent sign in it is not taken for a marker.
    return db::DatabaseError(QStringLiteral("ORA-%1: %2").arg(static_cast<int>(code)).arg(text));
}

db::DatabaseError periodRefusal(CostingErrorCode code, double periodId) {
    // Default formatting would turn an id of seven or more digits into exponent form.
    const QString id = QString::number(periodId, 'g', 15);
    switch (code) {
    case CostingErrorCode::UnknownPeriod:
        return costingError(code, QStringLiteral("Apuração de custo %1 não encontrada").arg(id));
    case CostingErrorCode::PeriodClosed:
        return costingError(code, QStringLiteral("Apuração de custo %1 está fechada").arg(id));
    case CostingErrorCode::AlreadyCalculated:
        return costingError(code, QStringLiteral("Apuração de custo %1 já foi apurada").arg(id));
    case CostingErrorCode::NotCalculated:
        return costingError(code, QStringLiteral("Apuração de custo %1 não está apurada").arg(id));
    case CostingErrorCode::AlreadyClosed:
        return costingError(code, QStringLiteral("Apuração de custo %1 já está fechada").arg(id));
    case CostingErrorCode::NotClosed:
        return costingError(code, QStringLiteral("Apuração de custo %1 não está fechada").arg(id));
    case CostingErrorCode::ClosingNotCalculated:
        return costingError(
            code, QStringLiteral("Apuração de custo %1 não está apurada e não pode ser fechada").arg(id));
    // These codes do not describe a period's state and have texts of their own elsewhere. Naming
    // them in place of a default lets the compiler warn when a new code is not handled.
    case CostingErrorCode::ApportionmentPercentOutOfRange:
    case CostingErrorCode::AccountingPostingFailed:
        break;
    }
    return costingError(code, QStringLiteral("Apuração de custo %1: operação recusada").arg(id));
}

// Prints up to 15 significant digits, so a value just outside the range, such as 100.0000001, is
// not shown as 100.
db::DatabaseError apportionmentPercentRefusal(qint64 groupId, double percent) {
    return costingError(
        CostingErrorCode::ApportionmentPercentOutOfRange,
        QStringLiteral("Grupo de rateio %1: percentual a distribuir %2 fora do intervalo de 0 a 100")
            .arg(groupId)
            .arg(percent, 0, 'g', 15));
}

} // namespace korva::server::costing
