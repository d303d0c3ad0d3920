#pragma once

#include "DbExport.h"
#include "Dialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace korva::db {

class PreparedStatementCache;
class Statement;

//! The host's open database session: a QtSql connection, the dialect it speaks and its single
//! transaction. The host creates it and hands a pointer to the module; the module's database object
//! attaches to it and never closes it.
//!
//! On the stand-in server an anonymous block's SQLite text is a short script whose lines are plain
//! statements, "CALL SCHEMA.PACKAGE.ROUTINE(:PARAM, ...);" for a stored procedure that the stand-in
//! registered with registerProcedure(), and "COMMIT;". Procedures run atomically: a failure undoes
//! what the procedure had written, as a failing Oracle call does.
class KORVA_DB_EXPORT Connection {
public:
    //! A stored procedure of the stand-in. Arguments arrive bound (numbers as doubles); a failure is
    //! a thrown DatabaseError carrying the server's message.
    using Procedure = std::function<void(Connection&, const QVariantList& arguments)>;

    //! Wraps the open QtSql connection named qtConnectionName. With ownsConnection the QtSql
    //! connection is closed and removed when this object goes.
    Connection(const QString& qtConnectionName, Dialect dialect, bool ownsConnection = false);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase database() const;
    QString connectionName() const { return m_connectionName; }
    Dialect dialect() const { return m_dialect; }
    bool isOpen() const;

    //! The session's single transaction. On the stand-in it starts as a writing transaction
    //! (BEGIN IMMEDIATE), which waits within the busy timeout while another session writes.
    bool inTransaction() const { return m_inTransaction; }
    void startTransaction();
    void commit();
    void rollback();

    //! Stand-in stored procedures, by their qualified name (letter case ignored).
    void registerProcedure(const QString& name, Procedure procedure);
    bool hasProcedure(const QString& name) const;
    void callProcedure(const QString& name, const QVariantList& arguments);

    //! The statements this session has prepared and no dataset is reading, by text; emptied when
    //! the connection goes, before its QtSql connection is closed.
    const std::shared_ptr<PreparedStatementCache>& preparedStatements() const { return m_preparedStatements; }

private:
    QString m_connectionName;
    Dialect m_dialect;
    bool m_ownsConnection;
    bool m_inTransaction = false;
    std::vector<std::pair<QString, Procedure>> m_procedures;
    std::shared_ptr<PreparedStatementCache> m_preparedStatements;
};

} // namespace korva::db
