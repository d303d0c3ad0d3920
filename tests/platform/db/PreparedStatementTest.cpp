/*
 * Checks that a connection keeps prepared statements under their text and hands them back to
 * whichever dataset next opens the same text. Each test opens Query datasets on a small four-row
 * table, then looks from two sides: the connection's cache gives its size and capacity, and
 * SQLite's own list of live statements shows what is really prepared. A dataset must be closed or
 * destroyed before a test counts what is kept, because a statement still being read belongs to its
 * reader. The last test covers the end of the connection, where the cache has to release its
 * statements first.
 */
#include "DbFixture.h"
#include "platform/db/PreparedStatementCache.h"
#include "platform/db/Query.h"
#include "server/SessionRegistry.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

using korva::db::PreparedStatementCache;
using korva::db::Query;

namespace {

// The datasets keep their prepared statements by text on their connection. What SQLite itself
// holds prepared on the session shows whether a statement was prepared again.
class PreparedStatementTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        sql(QStringLiteral("CREATE TABLE KORVA.ITEM (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20))"));
        sql(QStringLiteral(
            "INSERT INTO KORVA.ITEM VALUES (1, 'UM'), (2, 'DOIS'), (3, 'TRES'), (4, 'QUATRO')"));
    }

    //! The statements SQLite holds prepared on the session whose text is text.
    std::vector<sqlite3_stmt*> preparedWithText(const QString& text) {
        // The handles are borrowed from SQLite's own list, so nothing here may finalize them. The
        // comparison is on the exact text, so it finds a statement only if the dataset passes its
        // SQL on unchanged.
        std::vector<sqlite3_stmt*> found;
        sqlite3* const db = korva::server::handleOf(connection());
        for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            if (QString::fromUtf8(sqlite3_sql(s)) == text)
                found.push_back(s);
        return found;
    }

    //! The names of the items with an id of at least first, read through a dataset.
    static QStringList namesFrom(Query& q, double first) {
        // Closing first lets one dataset be run repeatedly with new values. It is left open on
        // return, so a caller that needs the statement back in the cache closes it.
        q.close();
        q.paramByName(QStringLiteral("FIRST")).setNumber(first);
        q.open();
        QStringList names;
        for (q.first(); !q.eof(); q.next())
            names << q.fieldByName(QStringLiteral("NOME")).asString();
        return names;
    }

    const QString m_text = QStringLiteral("SELECT NOME FROM KORVA.ITEM WHERE ID >= :FIRST ORDER BY ID");
};

TEST_F(PreparedStatementTest, ReopeningAStatementRunsTheStatementPreparedBeforeWithTheNewValues) {
    Query q;
    q.setSql({m_text});
    EXPECT_EQ(namesFrom(q, 3), (QStringList{QStringLiteral("TRES"), QStringLiteral("QUATRO")}));
    const std::vector<sqlite3_stmt*> first = preparedWithText(m_text);
    ASSERT_EQ(first.size(), 1u);

    EXPECT_EQ(namesFrom(q, 2),
              (QStringList{QStringLiteral("DOIS"), QStringLiteral("TRES"), QStringLiteral("QUATRO")}));
    // Two datasets in the middle of one text need two statements, as the next test shows, so q
    // gives its own back before other opens.
    q.close();
    // Another dataset with the same text finds it too.
    Query other;
    other.setSql({m_text});
    EXPECT_EQ(namesFrom(other, 4), QStringList{QStringLiteral("QUATRO")});
    // The handles themselves are compared, not just their number, so replacing the statement with
    // a new one would normally show up too.
    EXPECT_EQ(preparedWithText(m_text), first) << "prepared again";
}

TEST_F(PreparedStatementTest, TwoDatasetsReadingOneTextAtOnceEachHaveTheirOwnAndOneIsKept) {
    Query a;
    Query b;
    for (Query* q : {&a, &b}) {
        q->setSql({m_text});
        q->paramByName(QStringLiteral("FIRST")).setNumber(1);
        // Fetching one row of four leaves the statement half-read, so b cannot borrow the one a is
        // using.
        q->setOpenFetchCount(1);
        q->open();
    }
    ASSERT_FALSE(a.allFetched());
    ASSERT_FALSE(b.allFetched());
    EXPECT_EQ(preparedWithText(m_text).size(), 2u);
    // Each reads its own rows to the end.
    for (Query* q : {&a, &b}) {
        QStringList names;
        for (q->first(); !q->eof(); q->next())
            names << q->fieldByName(QStringLiteral("NOME")).asString();
        EXPECT_EQ(names.size(), 4);
    }
    a.close();
    b.close();
    // Both statements come back under one text; one stays in the cache and the surplus one is
    // finalized.
    EXPECT_EQ(preparedWithText(m_text).size(), 1u);
}

TEST_F(PreparedStatementTest, TheCacheKeepsAtMostItsCapacityAndDropsTheStatementUsedLongestAgo) {
    const int capacity = connection().preparedStatements()->capacity();
    // The number in the select list makes each text distinct while the row read stays the same.
    const auto textOf = [](int i) {
        return QStringLiteral("SELECT NOME, %1 N FROM KORVA.ITEM WHERE ID >= :FIRST").arg(i);
    };
    // Five texts more than fit are used in turn, so with a capacity of 10 texts 0 to 14 run and 5
    // to 14 remain. Each Query ends with its turn, which frees its statement for keeping.
    for (int i = 0; i < capacity + 5; ++i) {
        Query q;
        q.setSql({textOf(i)});
        EXPECT_EQ(namesFrom(q, 4), QStringList{QStringLiteral("QUATRO")});
    }
    EXPECT_EQ(connection().preparedStatements()->size(), capacity);
    EXPECT_TRUE(preparedWithText(textOf(0)).empty()) << "the oldest is released";
    EXPECT_EQ(preparedWithText(textOf(capacity + 4)).size(), 1u);
}

TEST_F(PreparedStatementTest, AStatementThatFailsIsPreparedAnewOnceTheServerAnswersAgain) {
    Query q;
    q.setSql({m_text});
    EXPECT_EQ(namesFrom(q, 4), QStringList{QStringLiteral("QUATRO")});
    q.close();
    // The statement kept from the first read now refers to a table that is gone, so using it again
    // has to fail.
    sql(QStringLiteral("ALTER TABLE KORVA.ITEM RENAME TO ITEM_FORA"));
    try {
        namesFrom(q, 1);
        ADD_FAILURE() << "opened without its table";
    } catch (const std::exception& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String("ITEM"))) << error.what();
    }
    EXPECT_EQ(connection().preparedStatements()->size(), 0) << "a failed statement is not kept";
    sql(QStringLiteral("ALTER TABLE KORVA.ITEM_FORA RENAME TO ITEM"));
    EXPECT_EQ(namesFrom(q, 4), QStringList{QStringLiteral("QUATRO")});
}

TEST_F(PreparedStatementTest, TheKeptStatementsGoWithTheirConnection) {
    std::unique_ptr<korva::db::Connection> session = openAnotherSession();
    // A weak pointer watches the cache without prolonging its life; a shared one would keep the
    // statements alive past their connection.
    const std::weak_ptr<PreparedStatementCache> cache = session->preparedStatements();
    {
        korva::db::Database other(QStringLiteral("Other"));
        other.attach(session.get());
        Query q;
        q.setDatabaseName(QStringLiteral("Other"));
        q.setSql({m_text});
        EXPECT_EQ(namesFrom(q, 4), QStringList{QStringLiteral("QUATRO")});
        q.close();
        other.detach();
    }
    ASSERT_EQ(cache.lock()->size(), 1);
    // QtSql warns when a connection is removed while a statement on it still lives.
    static QStringList warnings;
    // The list is static because a Qt message handler is a plain function pointer, so the lambda
    // cannot capture a local. Being static it outlives a run of the test, hence the clearing.
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings << message;
        });
    // Only the destruction of the session runs under the handler. The assertion that can leave the
    // test early comes before the handler is installed, so the previous one is put back.
    session.reset();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(cache.expired());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
