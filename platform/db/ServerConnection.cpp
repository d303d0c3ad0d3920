/*
 * Turns the command line's DRIVER:CONNECTION text and two environment variables into an open
 * Oracle session. The address is parsed and checked first, so a malformed one throws before a
 * driver is touched; opening then registers a Qt connection under a fresh name and hands that name
 * to the Connection it returns. Failures leave as std::runtime_error through fail.
 */
#include "ServerConnection.h"

#include "platform/db/Connection.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QtGlobal>
#include <stdexcept>

namespace korva::db {

namespace {

const QString UserVariable = QStringLiteral("KORVA_DB_USER");
const QString PasswordVariable = QStringLiteral("KORVA_DB_PASSWORD");

// Being noreturn, it lets dialectOf and open end on a call to it without a return value.
[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

// Qt's connection registry is shared by the whole process, and adding a name twice replaces the
// earlier connection. The counter only has to give distinct numbers, so relaxed ordering is
// enough.
QString uniqueConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("korva-host-server-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

ServerConnection::Address ServerConnection::Address::parse(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        fail(QStringLiteral("--connect expects DRIVER:CONNECTION, for instance QODBC:DSN=KORVA"));
    Address address{text.left(colon).trimmed().toUpper(), text.mid(colon + 1).trimmed()};
    if (address.driver != QLatin1String("QOCI") && address.driver != QLatin1String("QODBC"))
        fail(QStringLiteral("--connect supports the drivers QOCI and QODBC, not %1").arg(address.driver));
    if (address.connection.isEmpty())
        fail(QStringLiteral("--connect: the connection after %1: is empty").arg(address.driver));
    // An ODBC string may carry PWD=...; the password belongs in the environment only.
    static const QRegularExpression password(QStringLiteral(R"((^|;)\s*(PWD|PASSWORD)\s*=)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The key must start the string or follow a semicolon, so "DSN=K;pwd = x" is refused and
    // "MYPWD=1" is not. The message leaves out the connection text, which holds the password at
    // this point.
    if (address.connection.contains(password))
        fail(QStringLiteral("--connect: the connection must not carry a password; set %1 instead")
                 .arg(PasswordVariable));
    return address;
}

ServerConnection::Credentials ServerConnection::Credentials::fromEnvironment() {
    Credentials credentials{qEnvironmentVariable(UserVariable.toLatin1().constData()),
                            qEnvironmentVariable(PasswordVariable.toLatin1().constData())};
    // An unset variable reads as empty, like one set to nothing. Only the user is required; an
    // empty password goes on to the server.
    if (credentials.user.isEmpty())
        fail(QStringLiteral("set %1 (and %2) to the database user for --connect")
                 .arg(UserVariable, PasswordVariable));
    return credentials;
}

db::Dialect ServerConnection::dialectOf(const QString& driver) {
    if (driver == QLatin1String("QOCI") || driver == QLatin1String("QODBC"))
        return db::Dialect::Oracle;
    if (driver == QLatin1String("QSQLITE"))
        return db::Dialect::SQLite;
    fail(QStringLiteral("no dialect is known for the Qt SQL driver %1").arg(driver));
}

std::unique_ptr<db::Connection> ServerConnection::open(const Address& address,
                                                       const Credentials& credentials) {
    if (!QSqlDatabase::isDriverAvailable(address.driver))
        fail(
            QStringLiteral("the Qt SQL driver %1 is not installed (installed: %2); see \"The Oracle server\" "
                           "in the README")
                .arg(address.driver, QSqlDatabase::drivers().join(QStringLiteral(", "))));
    const QString name = uniqueConnectionName();
    QString refusal;
    {
        // The handle lives in its own block because Qt expects no QSqlDatabase copy to be left
        // when removeDatabase runs. On success the function returns from inside and the name stays
        // registered for the Connection.
        QSqlDatabase database = QSqlDatabase::addDatabase(address.driver, name);
        database.setDatabaseName(address.connection);
        database.setUserName(credentials.user);
        database.setPassword(credentials.password);
        if (database.open())
            return std::make_unique<db::Connection>(name, dialectOf(address.driver), true);
        // Read here, while the handle still exists; the message is built after the connection is
        // removed.
        refusal = database.lastError().text();
    }
    QSqlDatabase::removeDatabase(name);
    // A driver may echo its connection attributes; the password is never shown.
    if (!credentials.password.isEmpty())
        refusal.replace(credentials.password, QStringLiteral("****"));
    fail(QStringLiteral("the server refused the session of %1 through %2: %3")
             .arg(credentials.user, address.driver, refusal));
}

} // namespace korva::db
