#pragma once

#include "DbExport.h"
#include "Dialect.h"

#include <QString>
#include <memory>

namespace korva::db {

class Connection;

//! A session on the suite's Oracle server through Qt's own SQL drivers: QOCI (Qt's Oracle driver,
//! when it has been built) or QODBC with Oracle's ODBC driver. The address comes from the command
//! line as DRIVER:CONNECTION, for instance "QODBC:DSN=KORVA" or "QOCI://host:1521/SERVICE"; the user
//! and the password only from the environment (KORVA_DB_USER, KORVA_DB_PASSWORD), never from the
//! command line, where every user of the machine could read them.
//!
//! @code
//! const auto address = ServerConnection::Address::parse(QStringLiteral("QODBC:DSN=KORVA"));
//! auto session = ServerConnection::open(address, ServerConnection::Credentials::fromEnvironment());
//! @endcode
class KORVA_DB_EXPORT ServerConnection {
public:
    struct Address {
        QString driver;     // QOCI or QODBC
        QString connection; // the driver's database name: a DSN string, or //host:port/service

        //! Reads DRIVER:CONNECTION. Throws std::runtime_error for an unknown driver, an empty
        //! connection, or a connection string that carries a password.
        static Address parse(const QString& text);
    };

    struct Credentials {
        QString user;
        QString password;

        //! KORVA_DB_USER and KORVA_DB_PASSWORD; throws std::runtime_error when the user is missing.
        static Credentials fromEnvironment();
    };

    //! The dialect a Qt SQL driver speaks to the module: Oracle for QOCI and QODBC, the stand-in's
    //! for QSQLITE. Throws std::runtime_error for any other driver.
    static Dialect dialectOf(const QString& driver);

    //! Opens the session. Throws std::runtime_error when the driver is not installed or the server
    //! refuses; the message never holds the password.
    static std::unique_ptr<Connection> open(const Address& address, const Credentials& credentials);
};

} // namespace korva::db
