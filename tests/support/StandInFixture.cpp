/*
 * Gives each test its own database and session, and runs SQL that reports failures to GoogleTest
 * instead of throwing. The short overloads pass the fixture's session to those taking a
 * connection, and scalar() builds on exec(). errorOf() goes its own way because there a failing
 * statement is the expected result.
 */
#include "StandInFixture.h"

#include "platform/db/DatabaseError.h"

#include <QSqlError>

namespace korva::test {

namespace {
QString describe(const QSqlQuery& query, const QString& sql) {
    return QStringLiteral("server said: %1\nSQL: %2").arg(query.lastError().text(), sql);
}
} // namespace

void StandInFixture::SetUp() {
    // A fatal failure here skips the test body but not TearDown(), which then resets a null
    // pointer harmlessly.
    ASSERT_TRUE(m_dir.isValid());
    try {
        server::createDatabase(databaseDir(), {dataSet()});
        m_connection = server::openSession(databaseDir());
    } catch (const db::DatabaseError& error) {
        FAIL() << "cannot create the stand-in database: " << error.message().toStdString();
    }
}

void StandInFixture::TearDown() {
    // The session closes while the folder holding its database still exists; m_dir removes it only
    // on destruction.
    m_connection.reset();
}

std::unique_ptr<db::Connection> StandInFixture::openAnotherSession(const QString& user) {
    server::SessionOptions options;
    options.user = user;
    return server::openSession(databaseDir(), options);
}

QSqlQuery StandInFixture::exec(const QString& sql, const QVariantList& values) {
    return exec(*m_connection, sql, values);
}

QSqlQuery StandInFixture::exec(db::Connection& on, const QString& sql, const QVariantList& values) {
    QSqlQuery query(on.database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        ADD_FAILURE() << describe(query, sql).toStdString();
        return query;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        ADD_FAILURE() << describe(query, sql).toStdString();
    return query;
}

QVariant StandInFixture::scalar(const QString& sql, const QVariantList& values) {
    return scalar(*m_connection, sql, values);
}

QVariant StandInFixture::scalar(db::Connection& on, const QString& sql, const QVariantList& values) {
    QSqlQuery query = exec(on, sql, values);
    // exec() has already reported this failure, so a second one would be noise.
    if (!query.isActive())
        return {};
    if (!query.next()) {
        ADD_FAILURE() << "no row from: " << sql.toStdString();
        return {};
    }
    return query.value(0);
}

QString StandInFixture::errorOf(const QString& sql, const QVariantList& values) {
    QSqlQuery query(m_connection->database());
    query.setForwardOnly(true);
    if (query.prepare(sql)) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        // A SELECT can fail as late as its first fetch, so exec() succeeding is not enough to call
        // it successful.
        if (query.exec() && (!query.isSelect() || query.next())) {
            ADD_FAILURE() << "expected an error from: " << sql.toStdString();
            return {};
        }
    }
    return query.lastError().databaseText();
}

} // namespace korva::test
