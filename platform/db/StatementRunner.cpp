/*
 * Runs statement text on a connection, with parameter values supplied by the caller's lookup.
 * Queries go through select, which reuses idle prepared statements; other text goes through
 * execute, which sends it whole to Oracle but splits it for SQLite and plays the control
 * statements and procedure calls itself. Both paths meet in bindAndRun, and driver errors become a
 * DatabaseError carrying the statement text.
 */
#include "StatementRunner.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "PreparedStatement.h"
#include "PreparedStatementCache.h"
#include "SqlQuoting.h"
#include "SqlText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace korva::db {

namespace {

// Nulls lose their type here and bind as plain NULL. For SQLite a date-time becomes text such as
// "2024-03-05 14:07:00", without fractions of a second.
QVariant bindable(const QVariant& value, Dialect dialect) {
    if (!value.isValid() || value.isNull())
        return {};
    if (dialect == Dialect::SQLite && value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value;
}

[[noreturn]] void fail(const QSqlError& error, const QString& text) {
    QString message = error.databaseText();
    if (message.isEmpty())
        message = error.text();
    throw DatabaseError(message, text);
}

// Tells a missing value from a null one: an empty optional throws, while an optional holding a
// null QVariant is returned and binds NULL.
QVariant required(const StatementRunner::Lookup& lookup, const QString& name, const QString& text) {
    const std::optional<QVariant> value = lookup(name);
    if (!value)
        throw DataSetError(QStringLiteral("No value for parameter '%1'").arg(name), text);
    return *value;
}

// Splits "a, :B, 'c,d'" at the commas outside quotes.
QStringList splitArguments(const QString& text) {
    QStringList arguments;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote flips the flag twice, so 'it''s, ok' stays one argument.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            arguments.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    // No text gives no arguments, but "1," gives "1" and an empty second one, which callProcedure
    // then rejects.
    if (!current.trimmed().isEmpty() || !arguments.isEmpty())
        arguments.append(current.trimmed());
    return arguments;
}

} // namespace

QSqlQuery StatementRunner::prepareAndRun(Connection& connection, const QString& text, const Lookup& lookup) {
    QSqlQuery query(connection.database());
    // Has to be set before the query is executed; it spares the driver from keeping rows already
    // passed.
    query.setForwardOnly(true);
    if (!query.prepare(text))
        fail(query.lastError(), text);
    bindAndRun(query, connection, text, lookup);
    return query;
}

void StatementRunner::bindAndRun(QSqlQuery& query, Connection& connection, const QString& text,
                                 const Lookup& lookup) {
    // Names come from SqlText, so a colon inside a literal asks the lookup for nothing. A reused
    // query gets a value for each of its names again before it runs, and a missing value throws
    // before exec.
    for (const QString& name : SqlText::parameterNames(text))
        query.bindValue(QLatin1Char(':') + name,
                        bindable(required(lookup, name, text), connection.dialect()));
    if (!query.exec())
        fail(query.lastError(), text);
}

PreparedStatement StatementRunner::select(Connection& connection, const QString& text, const Lookup& lookup) {
    const std::shared_ptr<PreparedStatementCache>& cache = connection.preparedStatements();
    if (std::optional<QSqlQuery> kept = cache->take(text)) {
        // Wrapped before binding, so that the failure path below has a handle on which to call
        // discard.
        PreparedStatement statement(text, std::move(*kept), cache);
        try {
            bindAndRun(statement.query(), connection, text, lookup);
        } catch (...) {
            // Not kept again: a statement that failed is prepared anew next time.
            statement.discard();
            throw;
        }
        return statement;
    }
    // A first run that fails throws inside prepareAndRun, before a PreparedStatement exists that
    // could go to the cache.
    return PreparedStatement(text, prepareAndRun(connection, text, lookup), cache);
}

int StatementRunner::execute(Connection& connection, const QString& text, const Lookup& lookup) {
    if (connection.dialect() == Dialect::Oracle)
        return prepareAndRun(connection, text, lookup).numRowsAffected();

    static const QRegularExpression callPattern(QStringLiteral("^CALL\\s+"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commitPattern(QStringLiteral("^COMMIT$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollbackPattern(QStringLiteral("^ROLLBACK$"),
                                                    QRegularExpression::CaseInsensitiveOption);
    const QStringList statements = SqlText::splitStatements(text);
    // A block that commits writes: outside the session's transaction it runs as one transaction of
    // its own, up to its COMMIT, and takes the write lock at its start. Taken later, on the first
    // write after the routine's reads, SQLite could not wait for the lock and a second run would
    // fail at once with "database is locked" instead of waiting its turn within the busy timeout.
    bool blockTransaction = !connection.inTransaction() &&
                            std::any_of(statements.begin(), statements.end(), [](const QString& statement) {
                                return commitPattern.match(statement).hasMatch();
                            });
    if (blockTransaction)
        runControl(connection, QStringLiteral("BEGIN IMMEDIATE"));
    int affected = 0;
    try {
        // Each statement overwrites the count and control statements and calls set it to 0, so
        // "UPDATE ...; COMMIT" returns 0 whatever the update touched.
        for (const QString& statement : statements) {
            if (callPattern.match(statement).hasMatch()) {
                callProcedure(connection, statement, lookup);
                affected = 0;
            } else if (commitPattern.match(statement).hasMatch()) {
                // Ends the block's own transaction when there is one, else the session's.
                // Statements after this point no longer belong to the block's transaction.
                if (blockTransaction) {
                    runControl(connection, QStringLiteral("COMMIT"));
                    blockTransaction = false;
                } else if (connection.inTransaction()) {
                    connection.commit();
                }
                // In autocommit mode the work is already permanent.
                affected = 0;
            } else if (rollbackPattern.match(statement).hasMatch()) {
                // Ends the session's transaction through the connection, which then knows that no
                // transaction is in progress; in autocommit mode there is nothing to undo.
                if (blockTransaction) {
                    runControl(connection, QStringLiteral("ROLLBACK"));
                    blockTransaction = false;
                } else if (connection.inTransaction()) {
                    connection.rollback();
                }
                affected = 0;
            } else {
                affected = prepareAndRun(connection, statement, lookup).numRowsAffected();
            }
        }
    } catch (...) {
        // As an Oracle block that fails, the block's own transaction leaves nothing behind.
        if (blockTransaction)
            QSqlQuery(connection.database()).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    return affected;
}

// Sends transaction control straight to the database, without parameters and without going through
// the Connection's own commit and rollback.
void StatementRunner::runControl(Connection& connection, const QString& statement) {
    QSqlQuery query(connection.database());
    if (!query.exec(statement))
        fail(query.lastError(), statement);
}

void StatementRunner::callProcedure(Connection& connection, const QString& call, const Lookup& lookup) {
    // The parentheses are optional, and the arguments reach to the last closing one, across line
    // breaks if need be. "CALL PKG.P(:ID, 'it''s, ok', 3)" yields the name PKG.P and the arguments
    // lookup("ID"), "it's, ok" and 3.0.
    static const QRegularExpression shape(
        QStringLiteral("^CALL\\s+([A-Za-z][A-Za-z0-9_$#.]*)\\s*(?:\\((.*)\\))?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = shape.match(call);
    if (!match.hasMatch())
        throw DatabaseError(QStringLiteral("ORA-06550: invalid procedure call"), call);
    QVariantList arguments;
    for (const QString& argument : splitArguments(match.captured(2))) {
        if (argument.startsWith(QLatin1Char(':')))
            arguments.append(required(lookup, argument.mid(1), call));
        else if (argument.startsWith(QLatin1Char('\'')) && argument.endsWith(QLatin1Char('\'')) &&
                 argument.size() >= 2)
            arguments.append(
                argument.mid(1, argument.size() - 2).replace(QLatin1String("''"), QLatin1String("'")));
        else if (argument.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
            arguments.append(QVariant());
        else if (SqlQuoting::isNumberLiteral(argument))
            arguments.append(argument.toDouble());
        else
            throw DatabaseError(QStringLiteral("ORA-06550: invalid argument %1").arg(argument), call);
    }
    connection.callProcedure(match.captured(1), arguments);
}

} // namespace korva::db
