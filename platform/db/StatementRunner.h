#pragma once

#include "DbExport.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace korva::db {

class Connection;
class PreparedStatement;

//! Runs one statement text on a connection, binding each ":NAME" it holds through a lookup. On the
//! stand-in, a text of several statements is a script: "CALL name(args)" calls a stored procedure
//! of the stand-in, "COMMIT" commits the session's transaction and "ROLLBACK" rolls it back, as an
//! Oracle block does. A script that commits, run while no transaction is open, is a transaction of
//! its own: it takes the write lock at its start (waiting for it within the busy timeout) and is
//! undone when it fails.
class KORVA_DB_EXPORT StatementRunner {
public:
    //! The value to bind for a parameter name (a null QVariant binds NULL), or nothing when the
    //! parameter has no value, which is an error.
    using Lookup = std::function<std::optional<QVariant>(const QString& name)>;

    //! A statement returning rows; the result is read forward only. The statement is taken from
    //! the connection's prepared statements when one with this text is idle there, else prepared,
    //! and it goes back there when the caller releases it.
    static PreparedStatement select(Connection& connection, const QString& text, const Lookup& lookup);
    //! A statement or block returning no rows; the number of rows the last statement touched.
    static int execute(Connection& connection, const QString& text, const Lookup& lookup);

private:
    static QSqlQuery prepareAndRun(Connection& connection, const QString& text, const Lookup& lookup);
    static void bindAndRun(QSqlQuery& query, Connection& connection, const QString& text,
                           const Lookup& lookup);
    static void callProcedure(Connection& connection, const QString& call, const Lookup& lookup);
    static void runControl(Connection& connection, const QString& statement);
};

} // namespace korva::db
