#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/support/BrazilianFormats.h"
#include "tests/support/StandInFixture.h"

#include <memory>

namespace korva::test {

//! A fresh stand-in database with "Data_Base" attached and a table LISTA of rows 1..count: ID (a
//! number), NOME ("Nome n", a text), DATA (a date) and VALOR (a number), shown through DS_Lista,
//! formatted as on a Brazilian workstation.
class ListingFixture : public StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        ASSERT_TRUE(m_connection);
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->attach(m_connection.get());
        exec(QStringLiteral(
            "CREATE TABLE LISTA (ID NUMBER, NOME VARCHAR2(60), DATA DATE, VALOR NUMBER, OBS VARCHAR2(20))"));
        m_query = std::make_unique<db::Query>();
        m_query->setObjectName(QStringLiteral("Q_Lista"));
        m_query->setSql({QStringLiteral("SELECT ID, NOME, DATA, VALOR, OBS FROM LISTA ORDER BY ID")});
        m_source = std::make_unique<db::DataSource>();
        m_source->setDataSet(m_query.get());
    }
    void TearDown() override {
        m_source.reset();
        m_query.reset();
        m_database.reset();
        StandInFixture::TearDown();
    }

    void fill(int count) {
        exec(QStringLiteral(
                 "INSERT INTO LISTA (ID, NOME, DATA, VALOR, OBS) "
                 "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                 "SELECT I, 'Nome ' || I, DATE('2024-01-01', '+' || (I - 1) || ' days'), I * 2, 'x' FROM N")
                 .arg(count));
        m_query->close();
        m_query->open();
    }

    const BrazilianFormats m_formats;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<db::DataSource> m_source;
};

} // namespace korva::test
