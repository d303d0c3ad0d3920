#include "StatementCheck.h"

#include "StatementCheckStatements.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace korva {

namespace {

// The text from its first word on: leading blanks, line comments and block comments skipped.
QString fromFirstWord(const QString& text) {
    // The pattern can match nothing, so a text that starts with a word stays whole. In "  -- x", a
    // line break and "SELECT 1", seven characters are skipped and "SELECT 1" is left.
    static const QRegularExpression leading(QStringLiteral(R"(^(\s+|--[^\n]*(\n|$)|/\*.*?\*/)*)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return text.mid(leading.match(text).capturedLength());
}

QString serverMessage(const QSqlError& error) {
    // The database's own text is preferred; the general text is the fallback for errors that carry
    // none.
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

StatementCheck::Kind StatementCheck::kindOf(const QString& oracleText) {
    // The second word is optional and is needed only to tell ALTER SESSION from other ALTER texts.
    // With no match both words are empty and the kind is Other.
    static const QRegularExpression words(QStringLiteral(R"(^([A-Za-z]+)(\s+([A-Za-z]+))?)"));
    const QRegularExpressionMatch match = words.match(fromFirstWord(oracleText));
    const QString first = match.captured(1).toUpper();
    const QString second = match.captured(3).toUpper();
    if (first == QLatin1String("SELECT") || first == QLatin1String("WITH"))
        return Kind::Query;
    if (first == QLatin1String("INSERT") || first == QLatin1String("UPDATE") ||
        first == QLatin1String("DELETE") || first == QLatin1String("MERGE"))
        return Kind::Dml;
    if (first == QLatin1String("BEGIN") || first == QLatin1String("DECLARE"))
        return Kind::PlSqlBlock;
    if (first == QLatin1String("SET") ||
        (first == QLatin1String("ALTER") && second == QLatin1String("SESSION")))
        return Kind::SessionControl;
    return Kind::Other;
}

StatementCheck::StatementCheck(db::Connection& connection)
    : m_connection(connection) {}

StatementCheck::Verdict StatementCheck::check(const StatementCatalogue::Entry& entry) const {
    return m_connection.dialect() == db::Dialect::Oracle ? checkOracle(entry.oracle)
                                                         : checkStandIn(entry.sqlite);
}

StatementCheck::Verdict StatementCheck::checkOracle(const QString& text) const {
    // Decided before anything is sent, because a parse would already run DDL: DROP TABLE ends as
    // Other and never reaches refusal().
    switch (kindOf(text)) {
    case Kind::Query:
    case Kind::Dml:
    case Kind::PlSqlBlock:
        break;
    case Kind::SessionControl:
        return {Outcome::Skipped, QStringLiteral("session control")};
    case Kind::Other:
        return {Outcome::Refused,
                QStringLiteral("not a query, DML or PL/SQL block; not handed to the server")};
    }
    const QString refused = refusal(text);
    return refused.isEmpty() ? Verdict{} : Verdict{Outcome::Refused, refused};
}

StatementCheck::Verdict StatementCheck::checkStandIn(const QString& text) const {
    // The name may contain dots, and a bracket or the end of the text must follow it, so calls
    // without arguments match too.
    static const QRegularExpression call(QStringLiteral(R"(^CALL\s+([A-Za-z][A-Za-z0-9_$#.]*)\s*(\(|$))"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^COMMIT$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QStringList parts = db::SqlText::splitStatements(text);
    if (parts.isEmpty())
        return {Outcome::Refused, QStringLiteral("no statement")};
    // The first refused part ends the check, and its reason stands for the whole entry.
    for (const QString& part : parts) {
        const QString statement = part.trimmed();
        // Compiling COMMIT would tell nothing about tables or columns, so it is passed over.
        if (commit.match(statement).hasMatch())
            continue;
        const QRegularExpressionMatch called = call.match(statement);
        if (called.hasMatch()) {
            if (!m_connection.hasProcedure(called.captured(1)))
                return {Outcome::Refused, QStringLiteral("no procedure %1").arg(called.captured(1))};
            continue;
        }
        const QString refused = refusal(statement);
        if (!refused.isEmpty())
            return {Outcome::Refused, refused};
    }
    return {};
}

QString StatementCheck::refusal(const QString& text) const {
    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    if (!query.prepare(server::ParseCheck.text(m_connection.dialect())))
        return serverMessage(query.lastError());
    // The checked text travels as a value, so placeholders inside it, such as :empresa, need no
    // values of their own.
    query.bindValue(QStringLiteral(":STATEMENT_TEXT"), text);
    if (!query.exec())
        return serverMessage(query.lastError());
    return {};
}

} // namespace korva
