#pragma once

#include <functional>

namespace korva::db {
class Connection;
}

namespace korva::costing {

//! A test run of a period's calculation that writes nothing: on the session's connection, inside
//! one transaction that is always rolled back (PreviewTransaction), it undoes the period's saved
//! calculation when the server holds one, calculates the period anew, and hands the connection to
//! a reader, which reads into the client whatever it needs of the results while they exist. Then
//! the transaction is rolled back: the database is as it was, and no lock outlives the preview.
//!
//! The server's routines decide what a preview may do, as they do for a real calculation: a
//! closed period, or one that no longer exists, is refused with the server's error, after which
//! nothing is left either. On Oracle this relies on the routines not committing by themselves.
class CalculationPreview {
public:
    //! Reads inside the preview's transaction; what it throws ends the preview (rolled back) and
    //! reaches the caller.
    using Reader = std::function<void(db::Connection&)>;

    explicit CalculationPreview(db::Connection& connection);

    //! Previews the calculation of the period periodId (KORVA_CST.APURACAO_CUSTO.ID_APURACAO_CUSTO)
    //! and calls read with its results in place; readSaved, when given, is called first, inside
    //! the same transaction, with the period's results as saved. Throws the server's refusal or
    //! failure, or what a reader threw, once everything is rolled back.
    void run(double periodId, const Reader& read, const Reader& readSaved = {}) const;

private:
    //! Whether the server holds a calculation of the period, read inside the preview's transaction.
    bool calculatedOnServer(double periodId) const;

    db::Connection& m_connection;
};

} // namespace korva::costing
