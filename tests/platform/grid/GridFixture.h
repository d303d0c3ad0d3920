#pragma once

#include "platform/db/Database.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "tests/support/StandInFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace korva::grid::test {

//! A fresh stand-in database per test with "Data_Base" attached to a session on it, and the
//! workstation's separators set as in Brazil ('.' groups thousands, ',' marks decimals, '/'
//! separates the parts of a date).
class GridFixture : public korva::test::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        ASSERT_TRUE(m_connection);
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->attach(m_connection.get());
        db::FormatSettings& settings = db::FormatSettings::instance();
        m_savedDecimal = settings.decimalSeparator();
        m_savedThousand = settings.thousandSeparator();
        m_savedDateSeparator = settings.dateSeparator();
        settings.setDecimalSeparator(QLatin1Char(','));
        settings.setThousandSeparator(QLatin1Char('.'));
        settings.setDateSeparator(QLatin1Char('/'));
    }
    void TearDown() override {
        db::FormatSettings::instance().setDecimalSeparator(m_savedDecimal);
        db::FormatSettings::instance().setThousandSeparator(m_savedThousand);
        db::FormatSettings::instance().setDateSeparator(m_savedDateSeparator);
        m_queries.clear();
        m_database.reset();
        StandInFixture::TearDown();
    }

    //! Table ITENS with rows ID 1..count, NOME "Item n", VALOR n + 0.5, DATA 2024-01-01 plus n days.
    void makeItems(int count) {
        exec(QStringLiteral("CREATE TABLE ITENS (ID NUMBER, NOME VARCHAR2(40), VALOR NUMBER, DATA DATE)"));
        exec(QStringLiteral("INSERT INTO ITENS (ID, NOME, VALOR, DATA) "
                            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                            "SELECT I, 'Item ' || I, I + 0.5, DATE('2024-01-01', '+' || (I - 1) || ' days') "
                            "FROM N")
                 .arg(count));
    }

    //! An open query on the items, ordered by ID; owned by the fixture.
    db::Query& openItems(bool cachedUpdates = false) {
        auto query = std::make_unique<db::Query>();
        query->setObjectName(QStringLiteral("Q_Itens"));
        query->setSql({QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM ITENS ORDER BY ID")});
        query->setCachedUpdates(cachedUpdates);
        query->open();
        m_queries.push_back(std::move(query));
        return *m_queries.back();
    }

    //! Lets queued calls and delayed layouts run.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<db::Database> m_database;
    std::vector<std::unique_ptr<db::Query>> m_queries;
    QChar m_savedDecimal;
    QChar m_savedThousand;
    QChar m_savedDateSeparator;
};

} // namespace korva::grid::test
