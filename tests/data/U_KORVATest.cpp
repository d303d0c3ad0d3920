/*
 * Tests the library's free functions against a live session: company name and logo, current
 * company, sequences, server time, changed records and session parameters. Several of them depend
 * on state held by the session, so the tests set the company or insert rows first and then call
 * the function. Some detach the database halfway to show which functions need the server and how
 * each behaves without it: one throws, another returns nothing.
 */
#include "data/U_KORVA.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "server/ServerClock.h"
#include "tests/support/DataBaseFixture.h"

using korva::db::Query;

class U_KORVATest : public korva::test::DataBaseFixture {
protected:
    // Sets the current company through the server's own procedure, the state that EmpresaAtual and
    // LogotipoEmpresa answer from. It needs an attached session, so it has to be called before any
    // detach.
    void setCompany(double company) {
        Query q;
        q.setSql({QStringLiteral("CALL KORVA.PKG_KORVA.SET_EMPRESA(:E)")});
        q.paramByName(QStringLiteral("E")).setNumber(company);
        q.execSQL();
    }
};

// Accented letters keep their case: "Açúcar" becomes "AçúCAR". An unknown code gives an empty name
// and not an error.
TEST_F(U_KORVATest, NomeEmpresaUpperCasesAsciiOnly) {
    exec(QStringLiteral(
        "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (901, 'Açúcar e álcool ltda')"));
    EXPECT_EQ(korva::NomeEmpresa(901), QStringLiteral("AçúCAR E áLCOOL LTDA"));
    EXPECT_EQ(korva::NomeEmpresa(999999), QString());
    // Zero and below never ask the server: they work even without a session.
    m_dataBase->detach();
    EXPECT_EQ(korva::NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(korva::NomeEmpresa(-1), QStringLiteral("<Todas>"));
    // A positive code does need the server, so this also proves that the detach took effect and
    // the two calls above really did without it.
    EXPECT_THROW(korva::NomeEmpresa(1), korva::db::DataSetError);
}

TEST_F(U_KORVATest, LogotipoEmpresaOfTheCurrentCompanyOrNothing) {
    setCompany(1);
    EXPECT_FALSE(korva::LogotipoEmpresa().isNull());
    setCompany(2);
    EXPECT_TRUE(korva::LogotipoEmpresa().isNull());
    // Back to the company that has a logo, so the missing logo after the detach can only come from
    // the failure.
    setCompany(1);
    m_dataBase->detach();
    EXPECT_TRUE(korva::LogotipoEmpresa().isNull()); // a failure gives no logo, not an error
}

TEST_F(U_KORVATest, EmpresaAtualIsZeroUntilACompanyIsSet) {
    EXPECT_EQ(korva::EmpresaAtual(), QVariant(0));
    setCompany(2);
    EXPECT_EQ(korva::EmpresaAtual(), QVariant(2));
}

// The sequence's position is not known beforehand, so the numbers are checked relative to the
// first one. The error message quotes the name after trimming, and a name containing a quote must
// end in the same message as one that merely does not exist.
TEST_F(U_KORVATest, ProximoSequencialTrimsAndReportsEveryFailureTheSameWay) {
    const double first = korva::ProximoSequencial(QStringLiteral("  KORVA_CST.SQ_APURACAO_CUSTO  "));
    EXPECT_EQ(korva::ProximoSequencial(QStringLiteral("KORVA_CST.SQ_APURACAO_CUSTO")), first + 1);
    const std::pair<QString, QString> failures[] = {
        {QStringLiteral(" KORVA_CST.NAO_EXISTE "),
         QStringLiteral("Sequence KORVA_CST.NAO_EXISTE não existe!")},
        {QStringLiteral("KORVA_CST.SQ_APURACAO_CUSTO') FROM DUAL --"),
         QStringLiteral("Sequence KORVA_CST.SQ_APURACAO_CUSTO') FROM DUAL -- não existe!")},
    };
    for (const auto& [name, message] : failures) {
        try {
            // Reaching the line after this call means no error was raised; ADD_FAILURE records it
            // and lets the loop go on to the next name.
            korva::ProximoSequencial(name);
            ADD_FAILURE() << "accepted " << name.toStdString();
        } catch (const korva::db::DatabaseError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
    // Nothing but the two calls above moved the sequence.
    EXPECT_EQ(korva::ProximoSequencial(QStringLiteral("KORVA_CST.SQ_APURACAO_CUSTO")), first + 2);
}

TEST_F(U_KORVATest, DataHoraServidorFollowsTheServerClock) {
    // The offset is in seconds: 2 * 86400 is two days, so the server's date must lie two days
    // after the local one.
    korva::server::setClockOffset(korva::server::handleOf(connection()), 2 * 86400);
    const qint64 days = QDate::currentDate().daysTo(korva::DataHoraServidor().date());
    EXPECT_GE(days, 2);
    EXPECT_LE(days, 3); // the test may run across midnight
}

TEST_F(U_KORVATest, RegistroAlteradoLooksAtTheCurrentRecordOnly) {
    EXPECT_FALSE(korva::RegistroAlterado(nullptr));
    // Declared before the query that points to it, so it is destroyed after the query.
    korva::db::UpdateSql update;
    Query q;
    q.setSql(
        {QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO FROM KORVA_FIS.EMPRESA ORDER BY 1")});
    // With cached updates the posted change stays pending, which is what the check after post()
    // relies on.
    q.setCachedUpdates(true);
    q.setUpdateObject(&update);
    EXPECT_FALSE(korva::RegistroAlterado(&q)); // closed
    q.open();
    EXPECT_FALSE(korva::RegistroAlterado(&q)); // browse
    q.edit();
    // Being in edit state is not enough; a field has to differ.
    EXPECT_FALSE(korva::RegistroAlterado(&q));
    q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(QStringLiteral("OUTRA"));
    EXPECT_TRUE(korva::RegistroAlterado(&q));
    // Drops the changed name, so that the large object is the only difference left for the next
    // check.
    q.cancel();
    q.edit();
    q.fieldByName(QStringLiteral("LOGOTIPO")).setValue(QByteArray("novo"));
    q.post();
    // In browse state only a changed large object counts.
    EXPECT_TRUE(korva::RegistroAlterado(&q));
    q.append();
    // The record left behind still has its changed logo, so false here shows that only the new,
    // current record is looked at. One filled field is then enough to count as changed.
    EXPECT_FALSE(korva::RegistroAlterado(&q)); // every field empty
    q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(5);
    EXPECT_TRUE(korva::RegistroAlterado(&q));
}

// The third value sets the order, so the row with 10 comes out before the one with 20 although it
// was inserted later. Repeated names are kept, and the marker is removed wherever it occurs:
// "*BDE*A*BDE*B" gives "AB". The lower-case marker and the row without one do not match, so two of
// the six rows remain.
TEST_F(U_KORVATest, LeParametrosSessaoTakesTheRowsInOrderAndDeletesThem) {
    exec(QStringLiteral("INSERT INTO TEMP.KORVA_SESSION VALUES ('*BDE*LANGUAGE', '3', 20)"));
    exec(QStringLiteral("INSERT INTO TEMP.KORVA_SESSION VALUES ('*BDE*DEFAULT COMPANY', '2', 10)"));
    exec(QStringLiteral("INSERT INTO TEMP.KORVA_SESSION VALUES ('*BDE*LANGUAGE', '2', 30)"));
    exec(QStringLiteral("INSERT INTO TEMP.KORVA_SESSION VALUES ('*BDE*A*BDE*B', 'x', 40)"));
    exec(QStringLiteral("INSERT INTO TEMP.KORVA_SESSION VALUES ('*bde*LOWER', 'y', 5)"));
    exec(QStringLiteral("INSERT INTO TEMP.KORVA_SESSION VALUES ('OTHER', 'z', 1)"));
    EXPECT_EQ(korva::LeParametrosSessao(),
              QStringLiteral("DEFAULT COMPANY=2\nLANGUAGE=3\nLANGUAGE=2\nAB=x\n"));
    // Consumed: rows of other owners stay.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TEMP.KORVA_SESSION")).toInt(), 2);
    EXPECT_EQ(korva::LeParametrosSessao(), QString());
}

// The condition is converted to a boolean first: 0 and an invalid variant both count as false and
// choose the second value.
TEST(IIF, ChoosesByTheConditionAsABoolean) {
    EXPECT_EQ(korva::IIF(true, 1, 2), QVariant(1));
    EXPECT_EQ(korva::IIF(0, 1, 2), QVariant(2));
    EXPECT_EQ(korva::IIF(QVariant(), QStringLiteral("a"), QStringLiteral("b")),
              QVariant(QStringLiteral("b")));
}
