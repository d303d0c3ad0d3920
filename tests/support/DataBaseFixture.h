#pragma once

#include "StandInFixture.h"
#include "platform/db/Database.h"

#include <memory>

namespace korva::test {

//! A fresh stand-in database with the demo data, and the module's database object "Data_Base"
//! attached to a session on it, as after the host handed the session over. Every query of the
//! module that names "Data_Base" runs on connection().
class DataBaseFixture : public StandInFixture {
protected:
    server::DataSet dataSet() const override { return server::DataSet::Demo; }

    void SetUp() override {
        StandInFixture::SetUp();
        m_dataBase = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_dataBase->attach(m_connection.get());
    }
    void TearDown() override {
        m_dataBase.reset();
        StandInFixture::TearDown();
    }

    std::unique_ptr<db::Database> m_dataBase;
};

} // namespace korva::test
