/*
 * Runs the SQL functions that replace Oracle sequences and package functions, through real
 * sessions on a database supplied by StandInFixture. Some state lives in the database and is
 * shared, such as sequence counters, users and their rights; other state, such as the chosen
 * company, belongs to one session. Tests therefore open a second session beside the fixture's own
 * to show which kind they deal with. Rows for users are inserted through the fixture's session
 * before the sessions that read them are opened.
 */
#include "platform/db/Connection.h"
#include "tests/support/StandInFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class PackageFunctions : public korva::test::StandInFixture {
protected:
    // Adds a user, with its name as NOME too. Rights are either empty, which leaves the user
    // without a USUARIO_DIREITO row, or exactly three values for insert, update and delete: that
    // INSERT names no columns, so number and order must match the table.
    void addUser(const QString& user, const QVariantList& rights) {
        exec(QStringLiteral("INSERT INTO KORVA.USUARIO (USUARIO, NOME) VALUES (?, ?)"), {user, user});
        if (!rights.isEmpty())
            exec(QStringLiteral("INSERT INTO KORVA.USUARIO_DIREITO VALUES (?, ?, ?, ?)"),
                 QVariantList{user} + rights);
    }
};

TEST_F(PackageFunctions, NextvalCountsUpAndRefusesUnknownSequences) {
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTVAL('KORVA_CST.SQ_APURACAO_CUSTO')")).toLongLong(), 1);
    // Blanks around the name and its case are ignored, so this advances the same counter from 1 to
    // 2. The next line shows that another sequence has a counter of its own.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTVAL(' korva_cst.sq_apuracao_custo ')")).toLongLong(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTVAL('KORVA_CST.SQ_APURACAO_LINHA')")).toLongLong(), 1);
    // Another session continues the same sequence.
    const auto other = openAnotherSession();
    EXPECT_EQ(scalar(*other, QStringLiteral("SELECT NEXTVAL('KORVA_CST.SQ_APURACAO_CUSTO') FROM DUAL"))
                  .toLongLong(),
              3);
    EXPECT_THAT(errorOf(QStringLiteral("SELECT NEXTVAL('KORVA_CST.SQ_NADA')")).toStdString(),
                ::testing::StartsWith("ORA-02289: sequence does not exist"));
}

TEST_F(PackageFunctions, EmpresaBelongsToEachSession) {
    const auto other = openAnotherSession();
    // Until a session sets a company the function gives NULL, not 0.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PKG_KORVA_GET_EMPRESA() FROM DUAL")).isNull());
    connection().callProcedure(QStringLiteral("korva.pkg_korva.set_empresa"), {2.0});
    EXPECT_EQ(scalar(QStringLiteral("SELECT PKG_KORVA_GET_EMPRESA() FROM DUAL")).toInt(), 2);
    // The company set in the first session must not show in the second, which still has none. Once
    // both have set one, each reads back its own: 2 and 11.
    EXPECT_TRUE(scalar(*other, QStringLiteral("SELECT PKG_KORVA_GET_EMPRESA() FROM DUAL")).isNull());
    other->callProcedure(QStringLiteral("KORVA.PKG_KORVA.SET_EMPRESA"), {11.0});
    EXPECT_EQ(scalar(QStringLiteral("SELECT PKG_KORVA_GET_EMPRESA()")).toInt(), 2);
    EXPECT_EQ(scalar(*other, QStringLiteral("SELECT PKG_KORVA_GET_EMPRESA()")).toInt(), 11);
}

TEST_F(PackageFunctions, RightsComeFromTheSessionUser) {
    addUser(QStringLiteral("KORVA"), {0, 0, 0});
    addUser(QStringLiteral("CONSULTA"), {0, 1, 1});
    addUser(QStringLiteral("VISITANTE"), {QVariant(), QVariant(), QVariant()});
    addUser(QStringLiteral("SEMDIREITO"), {});
    struct Case {
        const char* user;
        QVariantList expected; // insert, update, delete; invalid: NULL
    };
    // A row whose rights are NULL and no row at all must look the same to the caller. The user
    // "consulta" is given in lower case but stored in upper case, so its rights are found only if
    // the session's user name is matched regardless of case.
    const std::vector<Case> cases{
        {"KORVA", {0, 0, 0}},
        {"consulta", {0, 1, 1}},
        {"VISITANTE", {QVariant(), QVariant(), QVariant()}},
        {"SEMDIREITO", {QVariant(), QVariant(), QVariant()}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.user);
        const auto session = openAnotherSession(QString::fromLatin1(test.user));
        QSqlQuery query =
            exec(*session, QStringLiteral("SELECT PKG_KORVA_GET_NO_INSERT(), PKG_KORVA_GET_NO_UPDATE(), "
                                          "PKG_KORVA_GET_NO_DELETE(), KORVA_SESSION_USER() FROM DUAL"));
        ASSERT_TRUE(query.next());
        for (int column = 0; column < 3; ++column) {
            // NULL is compared before the value, because toInt() turns NULL into 0 and would make
            // a missing right look like the 0 of user KORVA.
            EXPECT_EQ(query.value(column).isNull(), test.expected.at(column).isNull()) << column;
            if (!test.expected.at(column).isNull()) {
                EXPECT_EQ(query.value(column).toInt(), test.expected.at(column).toInt()) << column;
            }
        }
        EXPECT_EQ(query.value(3).toString(), QString::fromLatin1(test.user).toUpper());
    }
}

TEST_F(PackageFunctions, PermittedCompaniesFollowTheSessionUser) {
    exec(QStringLiteral(
        "INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('KORVA', 1), ('KORVA', 2), ('CONSULTA', 3)"));
    // The view takes no parameter: the same query gives different companies depending on the user
    // of the session that runs it. The result is compared as text, so the order of the rows counts
    // too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(CODIGO_EMPRESA) FROM KORVA.EMPRESAS_PERMITIDAS"))
                  .toString(),
              QStringLiteral("1,2"));
    const auto consulta = openAnotherSession(QStringLiteral("CONSULTA"));
    EXPECT_EQ(scalar(*consulta,
                     QStringLiteral("SELECT GROUP_CONCAT(CODIGO_EMPRESA) FROM KORVA.EMPRESAS_PERMITIDAS"))
                  .toString(),
              QStringLiteral("3"));
}

TEST_F(PackageFunctions, MensagemErroTranslatesKnownCodesAndStripsUnknownOnes) {
    struct Case {
        QString message;
        QString expected;
    };
    // A known code replaces the whole message, including following lines such as the ORA-06512
    // one. An unknown code loses only its "ORA-12345: " prefix and keeps its remaining lines, and
    // text without a code comes back unchanged.
    const std::vector<Case> cases{
        {QStringLiteral("ORA-20001: period 99 not found"),
         QString::fromUtf8("Apuração de custo não encontrada.")},
        {QStringLiteral("ORA-20010: CTB_ONLINE - conta sem objeto\nORA-06512: at line 1"),
         QString::fromUtf8("Falha na contabilização on-line do custeio.")},
        {QStringLiteral("ORA-00001: unique constraint (KORVA_CST.PK) violated"),
         QString::fromUtf8("Registro duplicado: já existe um registro com esta chave.")},
        {QStringLiteral("ORA-12345: something odd\nsecond line"),
         QStringLiteral("something odd\nsecond line")},
        {QStringLiteral("plain text without a code"), QStringLiteral("plain text without a code")},
    };
    for (const Case& test : cases)
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT PKG_ERRO_MENSAGEM_ERRO(?) MENSAGEM FROM DUAL"), {test.message})
                .toString(),
            test.expected)
            << test.message.toStdString();
}

TEST_F(PackageFunctions, NivelCountsClassificationLevelsFromZero) {
    // The level is the number of non-empty segments between dots, less one: "1.01.001" has three
    // and gives 2, while "1..01" has two and gives 1. A lone "." has none and still gives 0, not
    // -1.
    const std::vector<std::pair<const char*, int>> cases{
        {"1", 0},
        {"1.01", 1},
        {"1.01.001", 2},
        {"3.1.01.001", 3},
        // Blanks around the code and empty segments do not count.
        {" 1.01 ", 1},
        {"\t1.01.001\r\n", 2},
        // Beyond ASCII: Unicode's blanks are trimmed, other characters are segments' characters.
        {"\xC2\xA0"
         "1.01\xC2\xA0",
         1},
        {"1.\xC3\xA9.001", 2},
        {"1..01", 1},
        {"1.01.", 1},
        {".1", 0},
        {".", 0}};
    for (const auto& [classificacao, level] : cases)
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT PKG_CONTA_CONTABIL_NIVEL(?)"), {QString::fromLatin1(classificacao)})
                .toInt(),
            level)
            << classificacao;
    // The level used as a tree indent, four blanks per level: '2.01' is level 1, so ABATE is
    // padded to 5 + 4 * 1 = 9 characters.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT LPAD('ABATE', LENGTH('ABATE') + 4 * PKG_CONTA_CONTABIL_NIVEL('2.01'))"))
            .toString(),
        QStringLiteral("    ABATE"));
}

} // namespace
