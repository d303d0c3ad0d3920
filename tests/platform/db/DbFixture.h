#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "server/StandInServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fresh, empty stand-in database per test, with the module's database object "Data_Base"
// attached to a session on it.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        korva::server::createDatabase(m_dir.path(), {korva::server::DataSet::Empty});
        m_connection = korva::server::openSession(m_dir.path());
        m_database = std::make_unique<korva::db::Database>(QStringLiteral("Data_Base"));
        m_database->attach(m_connection.get());
    }
    void TearDown() override {
        m_database.reset();
        m_connection.reset();
    }

    // Runs raw SQL on the session; fails the test with the server's message and the SQL.
    void sql(const QString& text) {
        QSqlQuery q(m_connection->database());
        ASSERT_TRUE(q.exec(text)) << q.lastError().text().toStdString() << "\n" << text.toStdString();
    }
    QVariant scalar(const QString& text) {
        QSqlQuery q(m_connection->database());
        if (!q.exec(text) || !q.next()) {
            ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << text.toStdString();
            return {};
        }
        return q.value(0);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<korva::db::Connection> m_connection;
    std::unique_ptr<korva::db::Database> m_database;
};
