#pragma once

#include "DbExport.h"

namespace korva::db {

class Connection;

//! The transaction of one save or deletion. It starts the session's transaction unless one is in
//! progress already, in which case the save joins it: commit() commits whatever transaction is in
//! progress and rollback() rolls it back, as the save and delete sequences ask. A scope left without
//! commit() rolls back.
class KORVA_DB_EXPORT TransactionScope {
public:
    explicit TransactionScope(Connection& connection);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void commit();
    //! Never throws: a failing rollback is logged, so that the error that caused it is the one reported.
    void rollback() noexcept;

private:
    Connection& m_connection;
    bool m_finished = false;
};

} // namespace korva::db
