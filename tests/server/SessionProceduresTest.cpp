/*
 * Calls the stored procedures that act on a session and checks their effect in two places: the
 * SessionState behind the connection, reached with sessionOf, and the results of later queries.
 * One group of tests uses the ready database of StandInFixture. The role tests create their own
 * instead, because the role's password is read from the environment at creation and so has to be
 * set beforehand. Refused calls are recognised by the Oracle error code at the start of the
 * message.
 */
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "server/DatabaseFolder.h"
#include "server/StandInServer.h"
#include "tests/support/KeptEnvironmentVariable.h"
#include "tests/support/StandInFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using korva::db::DatabaseError;

// Gives the message of the DatabaseError a call raises, or "(no error)" when it succeeds, so both
// outcomes can be compared as text. Other exceptions pass through and fail the test.
std::string errorOfCall(korva::db::Connection& connection, const QString& name,
                        const QVariantList& arguments) {
    try {
        connection.callProcedure(name, arguments);
    } catch (const DatabaseError& error) {
        return error.message().toStdString();
    }
    return "(no error)";
}

class SessionProcedures : public korva::test::StandInFixture {};

TEST_F(SessionProcedures, NlsParametersNameMonthsInPortuguese) {
    // A new session names months in English, padded to nine characters: FEBRUARY has eight letters
    // and gets one blank. After the call the same query gives FEVEREIRO, which fills the width
    // exactly.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TO_CHAR('2024-02-01 00:00:00', 'MONTH')")).toString(),
              QStringLiteral("FEBRUARY "));
    connection().callProcedure(QStringLiteral("KORVA.SET_NLS_PARAMETERS"), {});
    EXPECT_TRUE(korva::server::sessionOf(connection()).nlsParametersSet);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TO_CHAR('2024-02-01 00:00:00', 'MONTH')")).toString(),
              QStringLiteral("FEVEREIRO"));
}

TEST_F(SessionProcedures, InconsistenciesAreWrittenOnceAndReset) {
    // Has to be a reference: entries are queued straight into the state the procedures work on,
    // and a copy would never reach them.
    korva::server::SessionState& session = korva::server::sessionOf(connection());
    session.pendingInconsistencies.push_back({1, QDateTime(QDate(2024, 1, 31), QTime(0, 0)), 7,
                                              QStringLiteral("CUSTEIO"), QStringLiteral("APUR 1"),
                                              QStringLiteral("Conta sem classificação")});
    // This entry has no date, unlike the first.
    session.pendingInconsistencies.push_back(
        {11, {}, 8, QStringLiteral("CUSTEIO"), QStringLiteral("APUR 1"), QStringLiteral("Objeto sem conta")});
    const QString grava = QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA");
    connection().callProcedure(grava, {});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")).toInt(),
              2);
    // The date is stored as text with its time, midnight here. Joining with || gives NULL if
    // either side is NULL, so the dated entry, key 7, is the one read back.
    EXPECT_EQ(scalar(QStringLiteral(
                         "SELECT DATA || '|' || DESCRICAO_ERRO FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                         "WHERE CHAVE = 7"))
                  .toString(),
              QString::fromUtf8("2024-01-31 00:00:00|Conta sem classificação"));
    // Writing again adds nothing: the pending list was handed over.
    connection().callProcedure(grava, {});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")).toInt(),
              2);

    // Queues a third entry that is dropped before it is written. The later call of the writing
    // procedure must therefore leave the count at 2.
    session.pendingInconsistencies.push_back({1, {}, 9, {}, {}, QStringLiteral("outra")});
    connection().callProcedure(QStringLiteral("korva_fis.pkg_inconsistencia_contabil.zera_inconsistencia"),
                               {});
    EXPECT_TRUE(session.pendingInconsistencies.empty());
    connection().callProcedure(grava, {});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")).toInt(),
              2);
}

TEST_F(SessionProcedures, UnknownProcedureIsAnOracleError) {
    EXPECT_THAT(errorOfCall(connection(), QStringLiteral("KORVA.PKG_NADA.FAZ"), {}),
                ::testing::StartsWith("ORA-06550"));
}

//! The role's password comes from the environment when the database is created.
class RolePasswordTest : public ::testing::Test {
protected:
    // Creates an empty database with the given role password, or with none when password is null,
    // and opens a session on it. The variable must be set or removed before createDatabase; a
    // value inherited from the caller's environment would otherwise decide the result.
    std::unique_ptr<korva::db::Connection> createAndOpen(const char* password) {
        if (password)
            qputenv("KORVA_ROLE_PASSWORD", password);
        else
            qunsetenv("KORVA_ROLE_PASSWORD");
        korva::server::createDatabase(m_dir.path(), {korva::server::DataSet::Empty});
        return korva::server::openSession(m_dir.path());
    }

    //! The tests set or unset the password; the tests after them get the environment back.
    const korva::test::KeptEnvironmentVariable m_rolePassword{"KORVA_ROLE_PASSWORD"};
    QTemporaryDir m_dir;
};

TEST_F(RolePasswordTest, EnablesTheRoleOnlyWithTheRightPassword) {
    const auto connection = createAndOpen("s3cret-Ç");
    const QString setRole = QStringLiteral("KORVA.SET_ROLE");
    // A wrong password must give the error and also leave the session's flag unset, so both are
    // checked before the right password is tried.
    EXPECT_EQ(errorOfCall(*connection, setRole, {QStringLiteral("KORVA_USER"), QStringLiteral("wrong")}),
              "ORA-01979: missing or invalid password for role 'KORVA_USER'");
    EXPECT_FALSE(korva::server::sessionOf(*connection).roleEnabled);
    // The role name is accepted in lower case. The Ç checks that a password beyond ASCII is
    // decoded the same way from the environment and from the call's argument.
    EXPECT_EQ(
        errorOfCall(*connection, setRole, {QStringLiteral("korva_user"), QString::fromUtf8("s3cret-Ç")}),
        "(no error)");
    EXPECT_TRUE(korva::server::sessionOf(*connection).roleEnabled);
    // Only a salted hash is kept.
    QFile main(QDir(m_dir.path()).filePath(QStringLiteral("main.db")));
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    // Searches for the ASCII part only, so the result does not depend on how the Ç would be
    // encoded.
    EXPECT_FALSE(main.readAll().contains("s3cret"));
}

TEST_F(RolePasswordTest, WithoutAPasswordSettingTheRoleCannotBeEnabled) {
    const auto connection = createAndOpen(nullptr);
    // A role created without a password must not be opened by a call that gives none: the missing
    // setting means refusal, not free access.
    EXPECT_THAT(
        errorOfCall(*connection, QStringLiteral("KORVA.SET_ROLE"), {QStringLiteral("KORVA_USER"), QString()}),
        ::testing::StartsWith("ORA-01979"));
    // An unknown role has its own code, distinct from the one for a password that does not match.
    EXPECT_THAT(
        errorOfCall(*connection, QStringLiteral("KORVA.SET_ROLE"), {QStringLiteral("OUTRO"), QString()}),
        ::testing::StartsWith("ORA-01919"));
}

} // namespace
