/*
 * Exercises a query's cached updates: posted changes stay on the client until applyUpdates() runs
 * the statements of the attached UpdateSql, and commitUpdates() then clears the pending state. The
 * fixture opens a two-row table with such statements. Its save() wraps the apply in a database
 * transaction and its serverRows() reads the table past the cache, so that a test can compare both
 * sides. Further tests cover cancelling, the order of events and signals, value conversion, and
 * when a record counts as modified.
 */
#include "DbFixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "tests/support/BrazilianFormats.h"

using korva::db::DatabaseError;
using korva::db::DataSetError;
using korva::db::Query;
using korva::db::UpdateSql;

class CachedUpdatesTest : public DbFixture {
protected:
    //! Dates typed as text are read in the workstation's pattern, here dd/MM/yyyy.
    const korva::test::BrazilianFormats m_formats;

    void SetUp() override {
        DbFixture::SetUp();
        // Row 1 has a user name, ANA, and row 2 has none, so serverRows() shows whether a save
        // left that column alone.
        sql("INSERT INTO KORVA_CST.APURACAO_CUSTO VALUES (1, 1, '2024-01-01 00:00:00', '2024-01-31 "
            "00:00:00', "
            "'2024-02-02 10:00:00', 'ANA', NULL, NULL)");
        sql("INSERT INTO KORVA_CST.APURACAO_CUSTO VALUES (2, 1, '2024-02-01 00:00:00', '2024-02-29 "
            "00:00:00', "
            "NULL, NULL, NULL, NULL)");
        m_update.insertSql = {{QStringLiteral("INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, "
                                              "CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL)"),
                               QStringLiteral("VALUES (:ID_APURACAO_CUSTO, :CODIGO_EMPRESA, :DATA_INICIAL, "
                                              ":DATA_FINAL)")}};
        // The change never touches the status columns.
        m_update.modifySql = {{QStringLiteral("UPDATE KORVA_CST.APURACAO_CUSTO SET ID_APURACAO_CUSTO = "
                                              ":ID_APURACAO_CUSTO, CODIGO_EMPRESA = :CODIGO_EMPRESA,"),
                               QStringLiteral("DATA_INICIAL = :DATA_INICIAL, DATA_FINAL = :DATA_FINAL"),
                               QStringLiteral("WHERE ID_APURACAO_CUSTO = :OLD_ID_APURACAO_CUSTO")}};
        // An OLD_ parameter carries the value the field had before the edit. When a test changes
        // ID 1 to 10, the modify statement writes 10 but must still look for 1, or it would find
        // no row.
        m_update.deleteSql = {
            {QStringLiteral("DELETE FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = "
                            ":OLD_ID_APURACAO_CUSTO")}};
        m_table.setObjectName(QStringLiteral("MainTable"));
        m_table.setSql({QStringLiteral("SELECT * FROM KORVA_CST.APURACAO_CUSTO ORDER BY ID_APURACAO_CUSTO")});
        m_table.setCachedUpdates(true);
        m_table.setUpdateObject(&m_update);
        m_table.open();
    }

    // Applies and commits the cache under a transaction, as a save does.
    void save() {
        // The cache is marked as saved only after the database commit. If applying or committing
        // throws, the server is rolled back, the error goes on to the caller and commitUpdates()
        // is not reached, so the changes stay pending and can be saved again.
        m_connection->startTransaction();
        try {
            m_table.applyUpdates();
            m_connection->commit();
        } catch (...) {
            m_connection->rollback();
            throw;
        }
        m_table.commitUpdates();
    }

    // Gives each row as "id:start date:user", with "-" for a null user, joined by "|". The sort is
    // on that whole text and not on the number, so a row with ID 10 comes before one with ID 3.
    QString serverRows() {
        QSqlQuery q(m_connection->database());
        q.exec(QStringLiteral(
            "SELECT ID_APURACAO_CUSTO || ':' || DATA_INICIAL || ':' || IFNULL(USUARIO_APURACAO, "
            "'-') FROM KORVA_CST.APURACAO_CUSTO ORDER BY 1"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        return rows.join(QLatin1Char('|'));
    }

    // Declared before the table, and so destroyed after it, because the table is given its
    // address.
    UpdateSql m_update;
    Query m_table;
};

TEST_F(CachedUpdatesTest, InsertModifyDeleteReachTheServerOnlyWhenApplied) {
    m_table.append();
    m_table.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).setValue(3);
    m_table.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(1);
    m_table.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(QDate(2024, 3, 1));
    m_table.fieldByName(QStringLiteral("DATA_FINAL")).setValue(QDate(2024, 3, 31));
    m_table.post();

    m_table.first();
    m_table.edit();
    m_table.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).setValue(10);
    m_table.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    // A status column changed on the client is not written by the modify statement.
    m_table.fieldByName(QStringLiteral("USUARIO_APURACAO")).setValue(QStringLiteral("OUTRO"));
    m_table.post();
    // Posting keeps the old value beside the new one: the field now holds 10, while oldValue()
    // still gives the 1 that the WHERE clause needs.
    EXPECT_EQ(m_table.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).oldValue().toDouble(), 1.0);

    m_table.next();
    m_table.deleteRecord();
    EXPECT_TRUE(m_table.updatesPending());
    const QString before = serverRows();
    EXPECT_EQ(before, QStringLiteral("1:2024-01-01 00:00:00:ANA|2:2024-02-01 00:00:00:-"));

    save();
    EXPECT_FALSE(m_table.updatesPending());
    // Row 1 became 10 with its new date, row 2 is gone and row 3 is there. ANA is still the user
    // although the client's row says OUTRO, since the modify statement does not name that column.
    EXPECT_EQ(serverRows(), QStringLiteral("10:2024-01-02 00:00:00:ANA|3:2024-03-01 00:00:00:-"));
}

TEST_F(CachedUpdatesTest, AFailedApplyLeavesServerAndCacheAsTheyWere) {
    // A valid change goes into the same cache as the insert that will fail, so the test shows that
    // one refused row keeps the whole set from the server.
    m_table.first();
    m_table.edit();
    m_table.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(QDate(2023, 12, 1));
    m_table.post();
    m_table.append();
    // Same key as an existing row: the server refuses the insert.
    m_table.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).setValue(2);
    m_table.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(1);
    m_table.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(QDate(2024, 3, 1));
    m_table.fieldByName(QStringLiteral("DATA_FINAL")).setValue(QDate(2024, 3, 31));
    m_table.post();

    const QString before = serverRows();
    EXPECT_THROW(save(), DatabaseError);
    EXPECT_EQ(serverRows(), before);
    EXPECT_FALSE(m_connection->inTransaction());
    EXPECT_TRUE(m_table.updatesPending());

    // Corrected, the same cache saves.
    m_table.edit();
    // The cursor is still on the appended row after the failed save. The server never took that
    // row, so the next save applies it as an insert again, now with the free key 3.
    m_table.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).setValue(3);
    m_table.post();
    save();
    EXPECT_EQ(serverRows(),
              QStringLiteral("1:2023-12-01 00:00:00:ANA|2:2024-02-01 00:00:00:-|3:2024-03-01 00:00:00:-"));
}

TEST_F(CachedUpdatesTest, CancelUpdatesRestoresEveryRow) {
    m_table.first();
    m_table.edit();
    m_table.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(7);
    m_table.post();
    m_table.next();
    m_table.deleteRecord();
    m_table.append();
    m_table.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).setValue(9);
    m_table.post();
    // Two rows, less the deleted one, plus the appended one: 2 - 1 + 1 = 2.
    EXPECT_EQ(m_table.recordCount(), 2);

    m_table.cancelUpdates();
    EXPECT_FALSE(m_table.updatesPending());
    ASSERT_EQ(m_table.recordCount(), 2);
    // The count was 2 before the cancel as well, so only the values prove the restore: company 1
    // instead of 7, and ID 2 in the second row instead of 9.
    m_table.first();
    EXPECT_EQ(m_table.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asDouble(), 1.0);
    m_table.next();
    EXPECT_EQ(m_table.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble(), 2.0);
}

TEST_F(CachedUpdatesTest, EventsFireInOrderAndAThrowingHandlerStopsTheOperation) {
    QStringList log;
    m_table.on.afterInsert = [&](Query& q) {
        log << QStringLiteral("afterInsert");
        // The handler runs when the new record is already current, so a default set here is in the
        // field as soon as append() returns.
        q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(5);
    };
    m_table.on.beforePost = [&](Query& q) {
        log << QStringLiteral("beforePost");
        // The exception leaves through post() itself, which the caller sees as Abort; the record
        // is neither posted nor dropped.
        if (q.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).isNull())
            throw korva::db::Abort();
    };
    m_table.on.afterPost = [&](Query&) { log << QStringLiteral("afterPost"); };
    m_table.on.beforeDelete = [&](Query&) { log << QStringLiteral("beforeDelete"); };
    m_table.on.afterDelete = [&](Query&) { log << QStringLiteral("afterDelete"); };

    m_table.append();
    EXPECT_EQ(m_table.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asDouble(), 5.0);
    EXPECT_THROW(m_table.post(), korva::db::Abort);
    // Still inserting, with what was typed.
    EXPECT_EQ(m_table.state(), Query::State::Insert);
    EXPECT_EQ(m_table.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asDouble(), 5.0);
    m_table.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).setValue(4);
    m_table.post();
    m_table.deleteRecord();
    // beforePost is there twice and afterPost once: the first post() ended in the handler because
    // the ID was null, and the second, with ID 4, went through.
    EXPECT_EQ(log, (QStringList{"afterInsert", "beforePost", "beforePost", "afterPost", "beforeDelete",
                                "afterDelete"}));

    log.clear();
    Query q;
    q.setSql({QStringLiteral("SELECT DUMMY FROM DUAL")});
    q.on.beforeOpen = [&](Query&) { log << QStringLiteral("beforeOpen"); };
    q.on.afterOpen = [&](Query& self) {
        // Reading a field here proves that the first row is already current when afterOpen runs.
        log << QStringLiteral("afterOpen:") + self.fieldByName("DUMMY").asString();
    };
    q.open();
    EXPECT_EQ(log, (QStringList{"beforeOpen", "afterOpen:X"}));
}

TEST_F(CachedUpdatesTest, WrongValuesAreRefusedAndLeaveTheRecordUnchanged) {
    m_table.first();
    m_table.edit();
    // The conversion happens in setValue(), so the error comes at the assignment and not later at
    // post() or on the server. "abc" is no number, and February has no 31st day.
    EXPECT_THROW(m_table.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(QStringLiteral("abc")),
                 DataSetError);
    EXPECT_THROW(m_table.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(QStringLiteral("31/02/2024")),
                 DataSetError);
    EXPECT_EQ(m_table.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asDouble(), 1.0);
    EXPECT_EQ(m_table.fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime().date(), QDate(2024, 1, 1));
    // The refused date was written as the workstation writes dates: a day that exists is taken.
    m_table.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(QStringLiteral("29/02/2024"));
    EXPECT_EQ(m_table.fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime().date(), QDate(2024, 2, 29));
    // Cancelling also drops the accepted date, and since nothing was posted, the cache has nothing
    // pending.
    m_table.cancel();
    EXPECT_FALSE(m_table.updatesPending());
}

TEST_F(CachedUpdatesTest, DatesAndLargeObjectsRoundTripExactly) {
    // The bytes run 0, 7, 14 up to 252, then 3, and so on. As 7 and 256 share no factor, each
    // block of 256 holds every byte value once, so a stop at a zero byte or a conversion to text
    // on the way would change the content.
    QByteArray logo(4096, '\0');
    for (int i = 0; i < logo.size(); ++i)
        logo[i] = static_cast<char>(i * 7 % 256);
    // Only an insert statement is given, because the one change applied through this object is a
    // new row.
    UpdateSql update;
    update.insertSql = {
        {QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) "
                        "VALUES (:CODIGO_EMPRESA, :RAZAO_SOCIAL, :LOGOTIPO)")}};
    Query empresa;
    empresa.setSql({QStringLiteral("SELECT * FROM KORVA_FIS.EMPRESA")});
    empresa.setCachedUpdates(true);
    empresa.setUpdateObject(&update);
    empresa.open();
    empresa.append();
    empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(77);
    empresa.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(QStringLiteral("AÇÚCAR & CIA"));
    empresa.fieldByName(QStringLiteral("LOGOTIPO")).setValue(logo);
    EXPECT_TRUE(empresa.fieldByName(QStringLiteral("LOGOTIPO")).isModifiedLargeObject());
    empresa.post();
    empresa.applyUpdates();
    empresa.commitUpdates();

    // A leap day two seconds before midnight: losing the time, rounding it or shifting the day
    // would each give a different value.
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58));
    m_table.first();
    m_table.edit();
    m_table.fieldByName(QStringLiteral("DATA_FINAL")).setValue(moment);
    m_table.post();
    save();

    // Both queries are closed and opened again before the comparison, so that the values come from
    // the server and not from the rows that were just edited.
    empresa.close();
    empresa.open();
    EXPECT_EQ(empresa.fieldByName(QStringLiteral("LOGOTIPO")).kind(), korva::db::FieldKind::LargeObject);
    EXPECT_EQ(empresa.fieldByName(QStringLiteral("LOGOTIPO")).asBytes(), logo);
    EXPECT_EQ(empresa.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(), QStringLiteral("AÇÚCAR & CIA"));
    m_table.close();
    m_table.open();
    EXPECT_EQ(m_table.fieldByName(QStringLiteral("DATA_FINAL")).asDateTime(), moment);
}

TEST_F(CachedUpdatesTest, ListenersSeeAConsistentDataSetWhileRowsComeAndGo) {
    // A view moves the current record when rows appear or disappear; the dataset must already be
    // in its new state when it hears of the change.
    QStringList seen;
    QObject::connect(&m_table, &Query::rowRemoved, [&](int row) {
        seen << QStringLiteral("removed %1 state %2").arg(row).arg(static_cast<int>(m_table.state()));
        // Moves the cursor from inside the signal, as a view would, while cancel() or
        // deleteRecord() is still running.
        m_table.moveTo(0);
    });
    QObject::connect(&m_table, &Query::rowInserted, [&](int row) {
        seen << QStringLiteral("inserted %1 current %2").arg(row).arg(m_table.recNo());
    });
    m_table.append();
    m_table.cancel();
    EXPECT_EQ(m_table.recordCount(), 2);
    EXPECT_EQ(m_table.state(), Query::State::Browse);
    m_table.last();
    m_table.deleteRecord();
    // The handler's move to row 0 stands: deleteRecord() does not set the position again after the
    // signal.
    EXPECT_EQ(m_table.recNo(), 0);
    // With rows 0 and 1 present, the append adds row 2 and makes it current before the signal.
    // Cancelling removes row 2 again, and the delete after last() removes row 1.
    EXPECT_EQ(seen, (QStringList{"inserted 2 current 2", "removed 2 state 1", "removed 1 state 1"}));
    m_table.cancelUpdates();
    EXPECT_EQ(m_table.recordCount(), 2);
}

// Whether the current record holds unposted changes compares each field's text with the text it
// had, so that writing a value back, or the same value in another form, is no change.
TEST_F(CachedUpdatesTest, IsRecordModifiedComparesTheEditedFieldsAsText) {
    // One value written to a field of row 1, and whether the record then counts as modified. An
    // empty QVariant writes null.
    struct Case {
        const char* field;
        QVariant value;
        bool modified;
    };
    // The number 1 and the text "1" both read as the stored 1, and a plain date equals the stored
    // midnight, while one second past it does not. Letter case counts, so "ana" differs from
    // "ANA". Null is a change over ANA but not over a field that was null already.
    const Case cases[] = {
        {"ID_APURACAO_CUSTO", 1, false},
        {"ID_APURACAO_CUSTO", QStringLiteral("1"), false},
        {"ID_APURACAO_CUSTO", 1.5, true},
        {"DATA_INICIAL", QDate(2024, 1, 1), false},
        {"DATA_INICIAL", QDateTime(QDate(2024, 1, 1), QTime(0, 0, 1)), true},
        {"USUARIO_APURACAO", QStringLiteral("ANA"), false},
        {"USUARIO_APURACAO", QStringLiteral("ana"), true},
        {"USUARIO_APURACAO", QVariant(), true},
        {"DATA_FECHAMENTO", QVariant(), false},
    };
    for (const Case& c : cases) {
        m_table.first();
        m_table.edit();
        EXPECT_FALSE(m_table.isRecordModified());
        m_table.fieldByName(QString::fromLatin1(c.field)).setValue(c.value);
        EXPECT_EQ(m_table.isRecordModified(), c.modified)
            << c.field << " = " << c.value.toString().toStdString();
        // Undoes the edit, so that every case starts from the same stored row.
        m_table.cancel();
        EXPECT_FALSE(m_table.isRecordModified()) << c.field;
    }
    // Once posted, a change is pending in the cache but no longer in the record.
    m_table.edit();
    m_table.fieldByName(QStringLiteral("USUARIO_APURACAO")).setValue(QStringLiteral("BIA"));
    m_table.post();
    EXPECT_TRUE(m_table.updatesPending());
    EXPECT_FALSE(m_table.isRecordModified());

    m_table.append();
    // A new record is compared with its own empty start, so appending alone is no change.
    EXPECT_FALSE(m_table.isRecordModified());
    m_table.fieldByName(QStringLiteral("USUARIO_APURACAO")).setValue(QStringLiteral("CAIO"));
    EXPECT_TRUE(m_table.isRecordModified());
    // Clearing brings the field back to the null it began with, and the record counts as
    // unmodified although it was typed in.
    m_table.fieldByName(QStringLiteral("USUARIO_APURACAO")).clear();
    EXPECT_FALSE(m_table.isRecordModified());
    m_table.cancel();

    m_table.close();
    // A closed query answers false instead of throwing, even though the posted change to BIA was
    // never applied.
    EXPECT_FALSE(m_table.isRecordModified());
}
