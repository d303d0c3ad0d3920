#pragma once

#include "platform/db/Database.h"
#include "tests/support/StandInFixture.h"

#include <memory>

// A fresh, empty stand-in database per test, with the module's database object "Data_Base"
// attached to a session on it. sql() and scalar() fail the test with the server's message and the
// SQL.
class DbFixture : public korva::test::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        m_database = std::make_unique<korva::db::Database>(QStringLiteral("Data_Base"));
        m_database->attach(m_connection.get());
    }
    void TearDown() override {
        m_database.reset();
        StandInFixture::TearDown();
    }

    void sql(const QString& text) { exec(text); }

    std::unique_ptr<korva::db::Database> m_database;
};
