/*
 * Keeps a process-wide list of named database objects and gives each one a connection, either
 * borrowed through attach or opened through the factory. m_connection is the pointer in use, while
 * m_ownConnection is filled only for a connection the object opened itself. Registered datasets
 * are closed before the connection is let go.
 */
#include "Database.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "OpenDataSet.h"

#include <algorithm>

namespace korva::db {

namespace {
// A function-local static is built on first use, so it exists even for a Database constructed
// during static initialization.
std::vector<Database*>& registry() {
    static std::vector<Database*> databases;
    return databases;
}
Database::ConnectionFactory& factory() {
    static Database::ConnectionFactory connectionFactory;
    return connectionFactory;
}
} // namespace

Database::Database(QString name)
    : m_name(std::move(name)) {
    registry().push_back(this);
}

void Database::setConnectionFactory(ConnectionFactory connectionFactory) {
    factory() = std::move(connectionFactory);
}

Database::~Database() {
    close();
    std::erase(registry(), this);
}

// Names are not checked for uniqueness; of two equal names, the object created first is found.
Database* Database::find(const QString& name) {
    const auto& all = registry();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Database* d) {
        return d->m_name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == all.end() ? nullptr : *it;
}

void Database::attach(Connection* connection) {
    if (!connection)
        throw DatabaseError(QStringLiteral("Database %1: no connection to attach to").arg(m_name));
    // The null check comes first, so a refused attach leaves the current connection and its
    // datasets alone.
    close();
    m_connection = connection;
}

void Database::detach() {
    closeDataSets();
    // A connection of its own stays open and in use here; only its datasets are closed.
    if (!m_ownConnection)
        m_connection = nullptr;
}

void Database::open() {
    if (m_connection)
        return;
    if (!factory())
        throw DatabaseError(QStringLiteral("Database %1: no driver to open a connection with").arg(m_name));
    m_ownConnection = factory()(m_params);
    if (!m_ownConnection)
        throw DatabaseError(QStringLiteral("Database %1: the connection could not be opened").arg(m_name));
    // Set before afterConnect runs, so that the callback can already use connection().
    m_connection = m_ownConnection.get();
    if (afterConnect)
        afterConnect(*this);
}

void Database::close() {
    closeDataSets();
    // The plain pointer is cleared before the owned connection is destroyed, so it does not dangle
    // meanwhile.
    m_connection = nullptr;
    m_ownConnection.reset();
}

void Database::setParams(const QStringList& lines) {
    if (m_connection)
        throw DatabaseError(
            QStringLiteral("Database %1: parameters can only be changed while it is detached").arg(m_name));
    m_params = lines;
}

std::optional<QString> Database::param(const QString& name) const {
    for (const QString& line : m_params) {
        // Only the first '=' splits the line: "A=b=c" gives "b=c" for A. A line without '=' is a
        // name with an empty value, which differs from the nullopt of an absent name.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? line : line.left(equals);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return equals < 0 ? QString() : line.mid(equals + 1);
    }
    return std::nullopt;
}

void Database::closeDataSets() {
    // Closing a query unregisters it: work on a copy.
    const std::vector<OpenDataSet*> open = m_dataSets;
    for (OpenDataSet* dataSet : open)
        dataSet->close();
    m_dataSets.clear();
}

void Database::registerDataSet(OpenDataSet* dataSet) {
    if (std::find(m_dataSets.begin(), m_dataSets.end(), dataSet) == m_dataSets.end())
        m_dataSets.push_back(dataSet);
}

void Database::unregisterDataSet(OpenDataSet* dataSet) {
    std::erase(m_dataSets, dataSet);
}

} // namespace korva::db
