/*
 * Turns an error's message into the texts the dialog shows and keeps for copying. handle() first
 * runs the record, report and clear steps for an accounting failure, and stops there if they
 * succeed; otherwise it translates the message. Failures along the way are collected in one list
 * that passes from step to step and ends in the technical text. The public static methods can
 * throw, while handle() and its helpers catch what the database and the report raise.
 */
#include "ErrorHandling.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/LanguageTable.h"
#include "statements/ErrorStatements.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

namespace korva::errors {

namespace {

const QString AccountingFailureMark = QStringLiteral("CTB_ONLINE");

// The handler's own texts, in the session's language like the windows around them.
const ui::LanguageTexts UnknownError{QStringLiteral("Erro desconhecido."),
                                     QStringLiteral("Error desconocido."), QStringLiteral("Unknown error.")};
const ui::LanguageTexts ShownHeading{QStringLiteral("****** Mensagem Exibida ******"),
                                     QStringLiteral("****** Mensaje Mostrado ******"),
                                     QStringLiteral("****** Message Shown ******")};
const ui::LanguageTexts TechnicalHeading{QStringLiteral("****** Mensagem Técnica ******"),
                                         QStringLiteral("****** Mensaje Técnico ******"),
                                         QStringLiteral("****** Technical Message ******")};

QString inSessionLanguage(const ui::LanguageTexts& texts) {
    // The language is asked for at each call, so a change of language takes effect at once.
    return texts.text(ui::LanguageDispatcher::instance().activeLanguage());
}

//! The raw text of the exception in flight; nothing for korva::db::Abort, which a window raises
//! after it has told the user what went wrong.
std::optional<QString> currentExceptionText() noexcept {
    // Rethrows the current exception to sort it by type. Call this only from within a catch block:
    // with no exception in flight, a bare throw terminates the program.
    try {
        throw;
    } catch (const db::Abort&) {
        // Nothing returned means that note() neither logs nor keeps the failure.
        return std::nullopt;
    } catch (const std::exception& error) {
        return ErrorHandling::messageOf(error);
    } catch (...) {
        return inSessionLanguage(UnknownError);
    }
}

QStringList linesOf(const QString& text) {
    // "\r\n" comes first in the pattern so that it counts as one break: "a\r\nb" gives two lines,
    // not three.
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
    QStringList failures;
    if (isAccountingFailure(message)) {
        failures = handleAccountingFailure();
        // The list is also empty when the report ended with Abort, so that case opens no dialog
        // either. With any other failure the original message is shown after all.
        if (failures.isEmpty())
            return std::nullopt;
    }
    // Braced initialisers are evaluated left to right, which this relies on: shownText may add a
    // translation failure to the list before technicalText reads it. As function arguments in
    // parentheses the order would not be guaranteed.
    return Message{shownText(message, failures), technicalText(message, failures)};
}

QStringList ErrorHandling::handleAccountingFailure() const noexcept {
    // The clearing runs whatever happened before it, so that no inconsistency of this failure is
    // left for the next one; every step's failure is kept.
    QStringList failures;
    // Uses the exception in flight, so it may be called only from the catch blocks below.
    const auto note = [&] {
        if (const std::optional<QString> failure = currentExceptionText())
            failures << logged(*failure);
    };
    // Recording and reporting share one try block: when recording fails, the report is skipped, as
    // there may be nothing new to show.
    try {
        recordInconsistencies();
        if (m_report)
            m_report();
    } catch (...) {
        note();
    }
    // A try block of its own, so that a failure here is added to an earlier one instead of
    // replacing it.
    try {
        clearInconsistencies();
    } catch (...) {
        note();
    }
    return failures;
}

QString ErrorHandling::shownText(const QString& message, QStringList& failures) noexcept {
    try {
        return translate(message);
    } catch (...) {
        // Without the server's translation the user still sees the error itself.
        if (const std::optional<QString> failure = currentExceptionText())
            failures << logged(*failure);
        return message;
    }
}

QString ErrorHandling::technicalText(const QString& message, const QStringList& failures) {
    // The user's own error always comes first: message "A" with failures "B" and "C" gives
    // "A\nB\nC".
    QStringList lines{message};
    lines << failures;
    return lines.join(QLatin1Char('\n'));
}

QString ErrorHandling::logged(const QString& failure) {
    // Returning the text lets callers log and append it in one expression.
    qWarning("korva::errors: the error handler failed: %s", qUtf8Printable(failure));
    return failure;
}

QString ErrorHandling::technicalInformation(const QString& shown, const QString& technical) {
    QStringList lines{inSessionLanguage(ShownHeading)};
    // Both texts are split and joined again so that mixed line breaks all come out as CR LF. Shown
    // "A" and technical "B\nC" give six lines: heading, A, an empty one, heading, B and C. A text
    // that ends in a break adds an empty line.
    lines << linesOf(shown);
    lines << QString() << inSessionLanguage(TechnicalHeading);
    lines << linesOf(technical);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace korva::errors
