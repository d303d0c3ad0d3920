#include "platform/db/Query.h"

#include "DbFixture.h"
#include "platform/db/DatabaseError.h"

using korva::db::DatabaseError;
using korva::db::DataSetError;
using korva::db::FieldKind;
using korva::db::Query;
using korva::db::Statement;

namespace {
// The descending order decides the row numbers: for company 1 the February row, id 2, comes before
// the January row, id 1.
const QStringList PeriodsOfCompany{QStringLiteral("SELECT AC.* FROM KORVA_CST.APURACAO_CUSTO AC"),
                                   QStringLiteral("WHERE AC.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
                                   QStringLiteral("ORDER BY AC.DATA_INICIAL DESC")};
}

class QueryTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // Company 1 gets ids 1 and 2, company 2 gets id 3. Only id 1 has a DATA_APURACAO and a
        // user, which gives the tests both a filled and a null value. The transaction tests delete
        // id 3 and count on a total of three.
        sql("INSERT INTO KORVA_CST.APURACAO_CUSTO VALUES (1, 1, '2024-01-01 00:00:00', '2024-01-31 "
            "00:00:00', "
            "'2024-02-02 13:45:07', 'ANA', NULL, NULL)");
        sql("INSERT INTO KORVA_CST.APURACAO_CUSTO VALUES (2, 1, '2024-02-01 00:00:00', '2024-02-29 "
            "00:00:00', "
            "NULL, NULL, NULL, NULL)");
        sql("INSERT INTO KORVA_CST.APURACAO_CUSTO VALUES (3, 2, '2024-02-01 00:00:00', '2024-02-29 "
            "00:00:00', "
            "NULL, NULL, NULL, NULL)");
    }
};

TEST_F(QueryTest, OpensWithNumberParameterAndReadsFieldsByKind) {
    Query q;
    q.setSql(PeriodsOfCompany);
    // The lower-case name finds the parameter the SQL writes in capitals.
    q.paramByName(QStringLiteral("codigo_empresa")).setNumber(1);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).kind(), FieldKind::Number);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA_INICIAL")).kind(), FieldKind::DateTime);
    EXPECT_EQ(q.fieldByName(QStringLiteral("USUARIO_APURACAO")).kind(), FieldKind::Text);
    // Newest first.
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble(), 2.0);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("DATA_APURACAO")).isNull());
    q.next();
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA_APURACAO")).asDateTime(),
              QDateTime(QDate(2024, 2, 2), QTime(13, 45, 7)));
    // Moving on from the second and last row is what sets eof; standing on the last row does not.
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST_F(QueryTest, ComputedColumnsTakeTheDeclaredKind) {
    Query q;
    q.setStatement(Statement({QStringLiteral("SELECT SYSDATE \"Data\", 1 + 1 N, 'x' T FROM DUAL")},
                             {QStringLiteral("SELECT SYSDATE() \"Data\", 1 + 1 N, 'x' T FROM DUAL")},
                             {{QStringLiteral("Data"), FieldKind::DateTime}}));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("Data")).kind(), FieldKind::DateTime);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("Data")).asDateTime().isValid());
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).kind(), FieldKind::Number);
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asDouble(), 2.0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("T")).asString(), QStringLiteral("x"));
}

TEST_F(QueryTest, MisuseGivesErrorsNamingTheThing) {
    Query q;
    q.setObjectName(QStringLiteral("MainTable"));
    q.setSql(PeriodsOfCompany);
    try {
        // If the call did not throw, FAIL would end the test here, so the checks further down rely
        // on a dataset that behaves so far.
        q.paramByName(QStringLiteral("NOPE"));
        FAIL() << "unknown parameter accepted";
    } catch (const DataSetError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("NOPE")));
        EXPECT_TRUE(e.message().contains(QLatin1String("MainTable")));
    }
    // A parameter without a value is an error, not a silent NULL.
    EXPECT_THROW(q.open(), DataSetError);
    // The refused open leaves the dataset closed, which is why moving and editing are errors just
    // below.
    EXPECT_FALSE(q.isActive());
    EXPECT_THROW(q.next(), DataSetError);
    EXPECT_THROW(q.edit(), DataSetError);

    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(1);
    q.open();
    EXPECT_THROW(q.fieldByName(QStringLiteral("NOPE")), DataSetError);
    // findField is the lookup for columns that may be absent: it answers null where fieldByName
    // throws.
    EXPECT_EQ(q.findField(QStringLiteral("NOPE")), nullptr);
    // Not editable without cached updates; no post outside edit or insert.
    EXPECT_THROW(q.edit(), DataSetError);
    EXPECT_THROW(q.post(), DataSetError);
    // The refused edit and post leave the dataset browsing, so it remains usable after the errors.
    EXPECT_EQ(q.state(), Query::State::Browse);
}

TEST_F(QueryTest, ServerErrorsCarryTheServerText) {
    Query q;
    q.setSql({QStringLiteral("SELECT NO_SUCH_COLUMN FROM DUAL")});
    try {
        q.open();
        FAIL() << "bad statement opened";
    } catch (const DatabaseError& e) {
        // The wording is SQLite's own, which shows that the server's message gets through and is
        // not replaced by a general one.
        EXPECT_TRUE(e.message().contains(QLatin1String("no such column"))) << e.message().toStdString();
        EXPECT_EQ(e.sql(), QStringLiteral("SELECT NO_SUCH_COLUMN FROM DUAL"));
    }
    EXPECT_FALSE(q.isActive());
}

TEST_F(QueryTest, RowsAreFetchedAsNeeded) {
    sql("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1099) "
        "INSERT INTO KORVA_CST.APURACAO_CUSTO SELECT i, 9, '2020-01-01 00:00:00', '2020-01-31 00:00:00', "
        "NULL, NULL, NULL, NULL FROM n");
    // The insert made ids 100 to 1099 for company 9, so in id order row r holds id r + 100.
    Query q;
    q.setSql(
        {QStringLiteral("SELECT ID_APURACAO_CUSTO FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = 9 "
                        "ORDER BY 1")});
    q.open();
    EXPECT_LT(q.fetchedCount(), 1000);
    EXPECT_FALSE(q.allFetched());
    // Asking for the last row fetches everything up to it: row 999 holds 999 + 100 = 1099. The
    // current record does not move, as recNo shows next.
    EXPECT_EQ(q.valueAt(999, 0).toDouble(), 1099.0);
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_EQ(q.recordCount(), 1000);
    EXPECT_TRUE(q.allFetched());
    // Id 500 stands at row 500 - 100 = 400.
    ASSERT_TRUE(q.locate(QStringLiteral("ID_APURACAO_CUSTO"), 500));
    EXPECT_EQ(q.recNo(), 400);
    // No row of company 9 has id 5, and a search without a match must leave the current record
    // where it was.
    EXPECT_FALSE(q.locate(QStringLiteral("ID_APURACAO_CUSTO"), 5));
    EXPECT_EQ(q.recNo(), 400);
}

TEST_F(QueryTest, ChangesAmongManyRowsTouchOnlyTheirRowsAndCancelBringsBackEveryRowAsRead) {
    // Enough rows to fill several of the blocks the rows are packed in, with texts, nulls and
    // dates, and rows changed on either side of a block's edge.
    sql("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 2599) "
        "INSERT INTO KORVA_CST.APURACAO_CUSTO SELECT i, 9, '2020-01-01 00:00:00', '2020-01-31 00:00:00', "
        "CASE WHEN i % 3 = 0 THEN NULL ELSE '2020-02-0' || (i % 9 + 1) || ' 10:00:00' END, "
        "CASE WHEN i % 5 = 0 THEN NULL WHEN i % 5 = 1 THEN '' ELSE 'U' || i END, NULL, NULL FROM n");
    // The ids run from 100 to 2599. A date is null where the id divides by 3, a user is null where
    // it divides by 5 and empty where the remainder is 1, so nulls, empty texts and values
    // alternate throughout the blocks.
    Query q;
    q.setSql({QStringLiteral("SELECT * FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = 9 ORDER BY 1")});
    // With cached updates the edits below stay in the dataset, which is what lets cancelUpdates
    // take them back.
    q.setCachedUpdates(true);
    q.open();
    ASSERT_EQ(q.recordCount(), 2500);
    // A copy of every value before any change, against which both the shifted rows and the
    // cancelled state are compared.
    std::vector<std::vector<QVariant>> asRead;
    for (int row = 0; row < 2500; ++row) {
        std::vector<QVariant> values;
        for (int column = 0; column < q.fieldCount(); ++column)
            values.push_back(q.valueAt(row, column));
        asRead.push_back(std::move(values));
    }
    const int user = q.fieldIndex(QStringLiteral("USUARIO_APURACAO"));
    const int date = q.fieldIndex(QStringLiteral("DATA_APURACAO"));
    // Row r holds the period r + 100.
    EXPECT_EQ(asRead[1102][user], QVariant(QStringLiteral("U1202")));
    // Row 1100 holds id 1200, which divides by both 5 and 3, so user and date are null. Row 1101
    // holds id 1201: the remainder by 5 is 1, giving an empty text, and the remainder by 9 is 4,
    // giving day 5.
    EXPECT_FALSE(asRead[1100][user].isValid());
    // An empty text must come back as a valid QString, distinct from the invalid QVariant that
    // stands for null.
    EXPECT_EQ(asRead[1101][user].metaType().id(), QMetaType::QString);
    EXPECT_TRUE(asRead[1101][user].toString().isEmpty());
    EXPECT_EQ(asRead[1101][date], QVariant(QDateTime(QDate(2020, 2, 5), QTime(10, 0))));
    EXPECT_FALSE(asRead[1100][date].isValid());

    // The order matters for the row numbers: the edit and the delete use positions as read, and
    // only then does the insert at row 5 push the following rows down by one.
    q.moveTo(1023);
    q.edit();
    q.fieldByName(QStringLiteral("USUARIO_APURACAO")).setValue(QStringLiteral("EDITADO"));
    q.post();
    q.moveTo(1024);
    q.deleteRecord();
    q.moveTo(5);
    q.insert();
    q.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).setValue(1);
    q.post();

    // One row deleted and one inserted leave 2500. Rows read as 5 to 1023 now stand one lower, so
    // the edited row 1023 is at 1024 and old row 1022 at 1023. From 1025 on, the insert and the
    // delete cancel out and the numbers are as read.
    ASSERT_EQ(q.recordCount(), 2500);
    EXPECT_EQ(q.valueAt(5, 0).toDouble(), 1.0);
    EXPECT_EQ(q.valueAt(6, 0), asRead[5][0]);
    EXPECT_EQ(q.valueAt(1024, user), QVariant(QStringLiteral("EDITADO")));
    EXPECT_EQ(q.valueAt(1023, user), asRead[1022][user]);
    EXPECT_EQ(q.valueAt(1025, 0), asRead[1025][0]); // the row after the deleted one moved up
    EXPECT_EQ(q.valueAt(2499, date), asRead[2499][date]);
    EXPECT_TRUE(q.updatesPending());

    q.cancelUpdates();
    EXPECT_FALSE(q.updatesPending());
    ASSERT_EQ(q.recordCount(), 2500);
    for (int row = 0; row < 2500; ++row) {
        for (int column = 0; column < q.fieldCount(); ++column) {
            const QVariant value = q.valueAt(row, column);
            const QVariant& want = asRead[static_cast<size_t>(row)][static_cast<size_t>(column)];
            ASSERT_EQ(value, want) << "row " << row << " column " << column;
            // QVariant equality converts between number types, so an int 1 equals a double 1.0.
            // Comparing the types as well catches a value that came back from its block in another
            // form.
            ASSERT_EQ(value.metaType(), want.metaType()) << "row " << row << " column " << column;
        }
    }
}

TEST_F(QueryTest, DatabaseNamesMatchWithoutCaseAndDetachKeepsTheSessionOpen) {
    Query q;
    // The fixture registered the object as "Data_Base", so this name matches only if case is
    // ignored.
    q.setDatabaseName(QStringLiteral("DATA_BASE"));
    q.setSql({QStringLiteral("SELECT DUMMY FROM DUAL")});
    q.open();
    EXPECT_EQ(m_database->openDataSetCount(), 1);
    // This closes the datasets but leaves the database attached, so the same query can open again
    // right after.
    m_database->closeDataSets();
    EXPECT_FALSE(q.isActive());

    q.open();
    // Detaching closes the datasets as well, but the connection belongs to the fixture and stays
    // open. Without a session the query then refuses to open.
    m_database->detach();
    EXPECT_FALSE(q.isActive());
    EXPECT_TRUE(m_connection->isOpen());
    EXPECT_THROW(q.open(), DataSetError);

    // For a name given twice, in whatever case, the first entry counts, so Language gives 3 and
    // not 2. "X=" is a parameter present with an empty value, whereas Y has no value at all.
    m_database->setParams({QStringLiteral("LANGUAGE=3"), QStringLiteral("language=2"), QStringLiteral("X=")});
    EXPECT_EQ(m_database->param(QStringLiteral("Language")).value(), QStringLiteral("3"));
    EXPECT_EQ(m_database->param(QStringLiteral("X")).value(), QString());
    EXPECT_FALSE(m_database->param(QStringLiteral("Y")).has_value());
    m_database->attach(m_connection.get());
    // Parameters can be replaced only while detached. The refused call changes nothing: all three
    // entries remain, the repeated name included.
    EXPECT_THROW(m_database->setParams({}), DatabaseError);
    EXPECT_EQ(m_database->params().size(), 3);
}

TEST_F(QueryTest, ExecutesStatementsAndStandInBlocks) {
    std::vector<double> calls;
    // The procedure records its first argument and deletes a row before it may throw, so a failure
    // happens after work that has to be undone. It writes through the connection it is given and
    // is therefore part of the same transaction.
    m_connection->registerProcedure(QStringLiteral("KORVA_TEST.PKG.REGISTRA"),
                                    [&](korva::db::Connection& c, const QVariantList& args) {
                                        calls.push_back(args.value(0).toDouble());
                                        QSqlQuery w(c.database());
                                        w.exec(QStringLiteral("DELETE FROM KORVA_CST.APURACAO_CUSTO WHERE "
                                                              "ID_APURACAO_CUSTO = 3"));
                                        if (args.value(1).toString() == QLatin1String("falha"))
                                            throw DatabaseError(QStringLiteral("ORA-20999: falhou"));
                                    });
    Query q;
    q.setStatement(
        Statement({QStringLiteral("BEGIN"), QStringLiteral("  KORVA_TEST.PKG.REGISTRA(:ID, :MODO);"),
                   QStringLiteral("  COMMIT;"), QStringLiteral("END;")},
                  {QStringLiteral("CALL KORVA_TEST.PKG.REGISTRA(:ID, :MODO);"), QStringLiteral("COMMIT;")}));
    q.paramByName(QStringLiteral("ID")).setNumber(42);
    q.paramByName(QStringLiteral("MODO")).setText(QStringLiteral("falha"));

    // Starting a transaction first makes it possible to tell the undoing of the procedure's work
    // from the end of the whole transaction.
    m_connection->startTransaction();
    // The procedure throws, so the COMMIT after it is not reached.
    EXPECT_THROW(q.execSQL(), DatabaseError);
    // The failed procedure undid its own work; the transaction is still open.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO").toInt(), 3);
    EXPECT_TRUE(m_connection->inTransaction());

    q.paramByName(QStringLiteral("MODO")).setText(QStringLiteral("ok"));
    // Now the delete stands and the COMMIT runs, leaving 3 - 1 = 2 rows.
    q.execSQL();
    // The block's COMMIT ended the session's transaction.
    EXPECT_FALSE(m_connection->inTransaction());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO").toInt(), 2);
    // Both calls are listed, the failed one too, because undoing database work does not touch a
    // C++ vector.
    EXPECT_EQ(calls, (std::vector<double>{42, 42}));

    // Calling a procedure nobody registered is an error, not a call without effect.
    q.setSql({QStringLiteral("CALL KORVA_TEST.PKG.NAO_EXISTE(1)")});
    EXPECT_THROW(q.execSQL(), DatabaseError);
}

// A stand-in block's ROLLBACK ends the session's transaction through the connection, undoing what
// the transaction wrote; with no transaction in progress there is nothing to undo.
TEST_F(QueryTest, AStandInBlocksRollbackEndsTheSessionsTransaction) {
    Query q;
    q.setStatement(Statement({QStringLiteral("BEGIN"), QStringLiteral("  ROLLBACK;"), QStringLiteral("END;")},
                             {QStringLiteral("ROLLBACK;")}));
    m_connection->startTransaction();
    exec("DELETE FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = 3");
    // The delete is visible within its own transaction, so the count of 3 after the block can only
    // come from the rollback.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO").toInt(), 2);
    q.execSQL();
    EXPECT_FALSE(m_connection->inTransaction());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO").toInt(), 3);
    // The connection can begin its next transaction, which it could not while it thought one open.
    EXPECT_NO_THROW(m_connection->startTransaction());
    m_connection->rollback();
    // SQLite itself reports an error for a ROLLBACK outside a transaction, so the block must not
    // fail here just because none is open.
    EXPECT_NO_THROW(q.execSQL());
    EXPECT_FALSE(m_connection->inTransaction());
}

// The stand-in's rows after the first are read on SQLite's statement rather than through the
// driver: every kind of value a row can hold comes out exactly as the driver gives it when the row
// is the first one (type, value, empty and null alike), and an error on a later row ends the read
// with the server's message, as on the first row.
TEST_F(QueryTest, LaterRowsGiveTheValuesAndErrorsTheFirstRowGives) {
    // Some values do not match their column's kind on purpose: row 4 has a whole number as text,
    // row 5 a text as number. 0.1 + 0.2 shows any loss of digits, and 9007199254740993 is 2^53 +
    // 1, which a double cannot hold exactly. X'' is an empty blob, to be told apart from NULL.
    const QString rows =
        QStringLiteral("WITH T(K, N, X, D, B) AS (VALUES (1, 1, 'texto', '2024-02-02 13:45:07', X'00FF'), "
                       "(2, 0.1 + 0.2, '', '2024-02-29', NULL), (3, -7.25, 'AÇÃO ÚNICA ½', NULL, X''), "
                       "(4, NULL, 5, '2024-01-31 00:00:00', X'41'), (5, '12.5', 0.1 + 0.2, NULL, NULL), "
                       "(6, 9007199254740993, NULL, NULL, NULL))");
    // The condition goes between FROM and ORDER BY, and an empty one reads all six rows. The kinds
    // are declared because columns of a VALUES list carry no type of their own.
    const auto statement = [&](const QString& where) {
        return Statement(
            {rows + QStringLiteral(" SELECT K, N, X, D, B FROM T") + where + QStringLiteral(" ORDER BY K")},
            {rows + QStringLiteral(" SELECT K, N, X, D, B FROM T") + where + QStringLiteral(" ORDER BY K")},
            {{QStringLiteral("N"), FieldKind::Number},
             {QStringLiteral("X"), FieldKind::Text},
             {QStringLiteral("D"), FieldKind::DateTime},
             {QStringLiteral("B"), FieldKind::LargeObject}});
    };
    Query all;
    all.setStatement(statement(QString()));
    all.open();
    ASSERT_EQ(all.recordCount(), 6);
    // Each row is read again by a query that returns it alone, and so as a first row: row 3 of the
    // full read is compared with the result of WHERE K = 4.
    for (int row = 0; row < 6; ++row) {
        Query first;
        first.setStatement(statement(QStringLiteral(" WHERE K = %1").arg(row + 1)));
        first.open();
        ASSERT_EQ(first.recordCount(), 1);
        for (int column = 0; column < all.fieldCount(); ++column) {
            const QVariant later = all.valueAt(row, column);
            const QVariant driver = first.valueAt(0, column);
            // Type and null state are checked beside the value because QVariant equality alone can
            // hold between different number types.
            EXPECT_EQ(later.metaType(), driver.metaType()) << "row " << row << ", column " << column;
            EXPECT_EQ(later, driver) << "row " << row << ", column " << column << ": "
                                     << later.toString().toStdString() << " against "
                                     << driver.toString().toStdString();
            EXPECT_EQ(later.isNull(), driver.isNull()) << "row " << row << ", column " << column;
        }
    }

    // Opening may fetch only part of the rows, so fetchAll reads on to the end to bring out an
    // error on a later one. Either way the dataset must end up closed. A missing error is reported
    // with ADD_FAILURE, since FAIL returns without a value and cannot be used in a function
    // returning a text.
    const auto errorOf = [](const QString& text) {
        Query q;
        q.setSql({text});
        try {
            q.open();
            q.fetchAll();
        } catch (const DatabaseError& e) {
            EXPECT_FALSE(q.isActive());
            return e.message();
        }
        ADD_FAILURE() << "no error: " << text.toStdString();
        return QString();
    };
    // The number filled in picks the row whose TO_DATE cannot read its text: 1 is the first row in
    // order, 4 a later one, and 99 matches none, so that all six rows come through.
    const QString failing =
        rows + QStringLiteral(" SELECT CASE WHEN K = %1 THEN TO_DATE('nada') ELSE K END FROM T "
                              "ORDER BY K");
    const QString onFirstRow = errorOf(failing.arg(1));
    EXPECT_FALSE(onFirstRow.isEmpty());
    EXPECT_EQ(errorOf(failing.arg(4)), onFirstRow);
    // The statement that failed is not kept half-read: it runs again from its first row.
    Query again;
    again.setSql({failing.arg(99)});
    again.open();
    EXPECT_EQ(again.recordCount(), 6);
}
