#pragma once

namespace korva::db {
class Connection;
}

namespace korva::costing {

//! The transaction of a calculation preview: everything written while it lives is undone, never
//! committed. When the session has no transaction in progress it begins one and ends it with a
//! rollback, so that no lock outlives it; inside a transaction already in progress it marks a
//! savepoint and rolls back to it, leaving the transaction's earlier work as it was.
//!
//! @code
//! PreviewTransaction transaction(connection);
//! ... run the routines and read their results ...
//! transaction.rollback(); // or leave the scope: the destructor rolls back
//! @endcode
class PreviewTransaction {
public:
    //! Begins the transaction, or marks the savepoint. On the stand-in a transaction of its own
    //! takes the write lock at once, waiting for another writer within the busy timeout.
    explicit PreviewTransaction(db::Connection& connection);
    //! Rolls back unless rollback() has run; never throws (a failure is logged).
    ~PreviewTransaction();
    PreviewTransaction(const PreviewTransaction&) = delete;
    PreviewTransaction& operator=(const PreviewTransaction&) = delete;

    //! Undoes everything written since the start; a failure of the server's rollback is thrown.
    void rollback();
    //! Whether the preview runs inside a transaction that was in progress before it.
    bool insideEarlierTransaction() const { return m_savepoint; }

private:
    db::Connection& m_connection;
    const bool m_savepoint;
    bool m_finished = false;
};

} // namespace korva::costing
