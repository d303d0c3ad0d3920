/*
 * Checks how a server address splits into a Qt driver name and a connection text, which SQL
 * dialect goes with a driver, and how the host program ends when it cannot open a session. The
 * address cases run in this process from a table of texts and expected parts. The host cases start
 * the program as a process of its own with a prepared environment, then judge it by its exit code
 * and its output. They need no database server, since the session is expected to fail.
 */
#include "platform/db/ServerConnection.h"

#include "HostProcess.h"

#include <stdexcept>

namespace korva::host {
namespace {

using db::ServerConnection;

using korva::test::PrintTo;

// A null driver marks a text that parse must refuse; connection is then not read.
struct AddressCase {
    const char* name;
    const char* text;
    const char* driver; // nullptr: refused
    const char* connection;
};

class ServerAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ServerAddress, NamesAnOracleDriverAndNoPassword) {
    const AddressCase& c = GetParam();
    // A refused text must leave the test here: parsing it again below would throw out of the test
    // body.
    if (!c.driver) {
        EXPECT_THROW(ServerConnection::Address::parse(QString::fromUtf8(c.text)), std::runtime_error);
        return;
    }
    const auto address = ServerConnection::Address::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(address.driver, QString::fromUtf8(c.driver));
    EXPECT_EQ(address.connection, QString::fromUtf8(c.connection));
    EXPECT_EQ(ServerConnection::dialectOf(address.driver), db::Dialect::Oracle);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ServerAddress,
    ::testing::Values(AddressCase{"OdbcDsn", "QODBC:DSN=KORVA;UID=x", "QODBC", "DSN=KORVA;UID=x"},
                      AddressCase{"OciService", "qoci://db:1521/ERP", "QOCI", "//db:1521/ERP"},
                      AddressCase{"PasswordInTheString", "QODBC:DSN=KORVA;PWD=secret", nullptr, nullptr},
                      AddressCase{"PasswordSpelledOut", "QODBC:DSN=KORVA; Password = secret", nullptr,
                                  nullptr},
                      AddressCase{"OtherDriver", "QPSQL:host=db", nullptr, nullptr},
                      AddressCase{"NoDriver", "DSN=KORVA", nullptr, nullptr},
                      AddressCase{"NoConnection", "QODBC:", nullptr, nullptr}),
    test::CaseName());

// An unknown driver must throw rather than fall back on one of the two dialects.
TEST(ServerDialect, FollowsTheDriver) {
    EXPECT_EQ(ServerConnection::dialectOf(QStringLiteral("QOCI")), db::Dialect::Oracle);
    EXPECT_EQ(ServerConnection::dialectOf(QStringLiteral("QODBC")), db::Dialect::Oracle);
    EXPECT_EQ(ServerConnection::dialectOf(QStringLiteral("QSQLITE")), db::Dialect::SQLite);
    EXPECT_THROW(ServerConnection::dialectOf(QStringLiteral("QMYSQL")), std::runtime_error);
}

// korva-host on a server whose driver this machine lacks (QOCI is never installed here; QODBC
// usually is not, and without a data source its session fails): a clear message, a non-zero exit,
// and the password nowhere in what it prints.
TEST(HostOnTheServer, WithoutTheDriverSaysSoAndNeverPrintsThePassword) {
    const QString password = QStringLiteral("pa55-w0rd-Xq7");
    // A copy of the current environment, so the host still gets the rest of its usual variables
    // and this process keeps its own unchanged.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KORVA_DB_USER"), QStringLiteral("KORVA"));
    environment.insert(QStringLiteral("KORVA_DB_PASSWORD"), password);
    for (const char* address : {"QOCI://nowhere:1521/ERP", "QODBC:DSN=korva-missing-dsn"}) {
        test::HostProcess host({QStringLiteral("--connect"), QString::fromLatin1(address)}, false,
                               environment);
        const std::optional<int> code = host.exitCode();
        const QString output = host.output();
        // Without an exit code the test stops here, because the next line dereferences the
        // optional.
        ASSERT_TRUE(code.has_value()) << address;
        EXPECT_EQ(*code, 2) << address << ": " << output.toStdString();
        EXPECT_FALSE(output.contains(password)) << output.toStdString();
        const QString driver = QString::fromLatin1(address).section(QLatin1Char(':'), 0, 0);
        // This asks the Qt of the test process, so the expected message is right only while the
        // host finds the same driver plugins.
        if (!QSqlDatabase::isDriverAvailable(driver)) {
            EXPECT_TRUE(output.contains(QStringLiteral("the Qt SQL driver %1 is not installed").arg(driver)))
                << output.toStdString();
        } else {
            EXPECT_TRUE(output.contains(QStringLiteral("the server refused the session")))
                << output.toStdString();
        }
    }
}

TEST(HostOnTheServer, WithoutAUserInTheEnvironmentSaysWhichVariable) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable may be set on the machine that runs the test, so it is removed explicitly.
    environment.remove(QStringLiteral("KORVA_DB_USER"));
    test::HostProcess host({QStringLiteral("--connect"), QStringLiteral("QOCI://nowhere:1521/ERP")}, false,
                           environment);
    // An empty optional compares unequal to 2, so a host without an exit code fails here without
    // being dereferenced.
    EXPECT_EQ(host.exitCode(), 2);
    EXPECT_TRUE(host.output().contains(QStringLiteral("KORVA_DB_USER"))) << host.output().toStdString();
}

} // namespace
} // namespace korva::host
