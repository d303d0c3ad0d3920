#pragma once

#include "DbExport.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace korva::db {

class Connection;
class Query;

//! A named database object through which queries reach a connection. Queries name it (letter case
//! ignored) rather than hold it. It attaches to a connection that someone else opened and detaches
//! from it without closing it. Its parameter list of "name=value" lines can change only while it
//! is detached.
class KORVA_DB_EXPORT Database {
public:
    explicit Database(QString name);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    //! The registered database of that name, or nullptr.
    static Database* find(const QString& name);

    const QString& name() const { return m_name; }

    void attach(Connection* connection);
    void detach();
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
    void registerDataSet(Query* query);
    void unregisterDataSet(Query* query);

    QString m_name;
    Connection* m_connection = nullptr;
    QStringList m_params;
    std::vector<Query*> m_dataSets;
};

} // namespace korva::db
