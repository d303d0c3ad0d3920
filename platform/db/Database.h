#pragma once

#include "DbExport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korva::db {

class Connection;
class OpenDataSet;
class Query;

//! A named database object through which queries reach a connection. Queries name it (letter case
//! ignored) rather than hold it. It attaches to a connection that someone else opened and detaches
//! from it without closing it. Its parameter list of "name=value" lines can change only while it
//! is detached.
//!
//! It can also open a connection of its own from its parameter list, through the process's
//! connection factory (the driver the host installed); afterConnect then runs on that connection.
class KORVA_DB_EXPORT Database {
public:
    using ConnectionFactory = std::function<std::unique_ptr<Connection>(const QStringList& params)>;

    //! How database objects of this process open connections of their own.
    static void setConnectionFactory(ConnectionFactory factory);

    explicit Database(QString name);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    //! The registered database of that name, or nullptr.
    static Database* find(const QString& name);

    const QString& name() const { return m_name; }

    void attach(Connection* connection);
    void detach();
    //! Opens a connection of its own from the parameter list, unless attached or open already, and
    //! runs afterConnect on it. A failing afterConnect leaves the connection open.
    void open();
    //! Closes the queries and a connection of its own; an attached connection is only detached.
    void close();
    bool ownsConnection() const { return m_ownConnection != nullptr; }
    std::function<void(Database&)> afterConnect;
    Connection* connection() const { return m_connection; }
    bool isAttached() const { return m_connection != nullptr; }

    const QStringList& params() const { return m_params; }
    void setParams(const QStringList& lines);
    //! The value of the first line whose name matches (letter case ignored), if any.
    std::optional<QString> param(const QString& name) const;

    //! Closes every query open on this database.
    void closeDataSets();
    int openDataSetCount() const { return static_cast<int>(m_dataSets.size()); }

private:
    friend class Query;
    void registerDataSet(OpenDataSet* dataSet);
    void unregisterDataSet(OpenDataSet* dataSet);

    QString m_name;
    Connection* m_connection = nullptr;
    std::unique_ptr<Connection> m_ownConnection;
    QStringList m_params;
    std::vector<OpenDataSet*> m_dataSets;
};

} // namespace korva::db
