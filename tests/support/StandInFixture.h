#pragma once

#include "platform/db/Connection.h"
#include "server/StandInServer.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace korva::test {

//! A fresh stand-in database per test in a temporary folder, and a session on it. Statements run
//! through exec() and scalar() fail the test with the server's message and the SQL.
//!
//! @code
//! class MyTest : public korva::test::StandInFixture {};
//! TEST_F(MyTest, ReadsDual) { EXPECT_EQ(scalar("SELECT DUMMY FROM DUAL"), "X"); }
//! @endcode
class StandInFixture : public ::testing::Test {
protected:
    //! The data set SetUp creates; override to change it.
    virtual server::DataSet dataSet() const { return server::DataSet::Empty; }

    void SetUp() override;
    void TearDown() override;

    QString databaseDir() const { return m_dir.path() + QStringLiteral("/db"); }
    db::Connection& connection() { return *m_connection; }
    //! Another session on the same database.
    std::unique_ptr<db::Connection> openAnotherSession(const QString& user = QStringLiteral("KORVA"));

    //! Runs sql with the positional values bound; on error the test fails and the query is inactive.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {});
    QSqlQuery exec(db::Connection& on, const QString& sql, const QVariantList& values = {});
    //! The first column of the first row; an invalid QVariant (and a failure) when there is none.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    QVariant scalar(db::Connection& on, const QString& sql, const QVariantList& values = {});
    //! The server's message for a statement that must fail (the test fails when it succeeds).
    QString errorOf(const QString& sql, const QVariantList& values = {});

    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_connection;
};

} // namespace korva::test
