#include "ErrorHandling.h"

#include "ErrorStatements.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QRegularExpression>
#include <QStringList>

namespace korva::errors {

namespace {

const QString AccountingFailureMark = QStringLiteral("CTB_ONLINE");

//! The raw text of the exception in flight; nothing for korva::db::Abort, which a window raises
//! after it has told the user what went wrong.
std::optional<QString> currentExceptionText() noexcept {
    try {
        throw;
    } catch (const db::Abort&) {
        return std::nullopt;
    } catch (const std::exception& error) {
        return ErrorHandling::messageOf(error);
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

QStringList linesOf(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

void execute(const db::Statement& statement) {
    db::Query query;
    query.setStatement(statement);
    query.execSQL();
}

} // namespace

ErrorHandling::ErrorHandling(ReportInconsistencies report)
    : m_report(std::move(report)) {}

bool ErrorHandling::isAccountingFailure(const QString& message) {
    return message.contains(AccountingFailureMark, Qt::CaseSensitive);
}

QString ErrorHandling::messageOf(const std::exception& error) {
    if (const auto* databaseError = dynamic_cast<const db::DatabaseError*>(&error))
        return databaseError->message();
    return QString::fromUtf8(error.what());
}

QString ErrorHandling::translate(const QString& message) {
    db::Query query;
    query.setStatement(TranslateMessage);
    query.paramByName(QStringLiteral("1")).setText(message);
    query.open();
    return query.isEmpty() ? QString() : query.fieldByName(QStringLiteral("MENSAGEM")).asString();
}

void ErrorHandling::recordInconsistencies() {
    execute(RecordInconsistencies);
}

void ErrorHandling::clearInconsistencies() {
    execute(ClearInconsistencies);
}

std::optional<ErrorHandling::Message> ErrorHandling::handle(const QString& message) const noexcept {
    if (isAccountingFailure(message))
        return handleAccountingFailure(message);
    try {
        return Message{translate(message), message};
    } catch (...) {
        return Message{currentExceptionText().value_or(QString()), message};
    }
}

std::optional<ErrorHandling::Message>
ErrorHandling::handleAccountingFailure(const QString& message) const noexcept {
    // The first failure is the one to show; the clearing runs whatever happened before it, so that
    // no inconsistency of this failure is left for the next one.
    std::optional<QString> failure;
    const auto note = [&] {
        if (!failure)
            failure = currentExceptionText();
    };
    try {
        recordInconsistencies();
        if (m_report)
            m_report();
    } catch (...) {
        note();
    }
    try {
        clearInconsistencies();
    } catch (...) {
        note();
    }
    if (!failure)
        return std::nullopt;
    return Message{*failure, message};
}

QString ErrorHandling::technicalInformation(const QString& shown, const QString& technical) {
    QStringList lines{QStringLiteral("****** Mensagem Exibida ******")};
    lines << linesOf(shown);
    lines << QString() << QStringLiteral("****** Mensagem Técnica ******");
    lines << linesOf(technical);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace korva::errors
