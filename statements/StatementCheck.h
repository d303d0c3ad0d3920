#pragma once

#include "StatementCatalogue.h"

#include <QString>

namespace korva::db {
class Connection;
}

namespace korva {

//! Hands statements to a server to be parsed and checked, never run: each text is bound into the
//! server's parse check (ParseCheck) in the connection's dialect, so that the server resolves every
//! table, column and routine the text names and refuses what it cannot. On Oracle only queries, DML
//! and PL/SQL blocks are handed over, since a parse runs DDL and session control at once; session
//! control (SET ROLE, ALTER SESSION) is skipped, anything else refused unsent. On the stand-in each
//! part of the SQLite text is compiled on the connection; a CALL must name a procedure the session
//! has, COMMIT is the block's end.
//!
//! @code
//! const StatementCheck check(*connection);
//! for (const StatementCatalogue::Entry& entry : StatementCatalogue::entries())
//!     if (check.check(entry).outcome == StatementCheck::Outcome::Refused) ...
//! @endcode
class StatementCheck {
public:
    enum class Outcome { Passed, Refused, Skipped };
    struct Verdict {
        Outcome outcome = Outcome::Passed;
        QString reason; //!< the server's refusal, or why the text was not handed over
    };

    //! What an Oracle text is, by its first words (blanks and comments before them skipped).
    enum class Kind { Query, Dml, PlSqlBlock, SessionControl, Other };
    static Kind kindOf(const QString& oracleText);

    explicit StatementCheck(db::Connection& connection);

    Verdict check(const StatementCatalogue::Entry& entry) const;

private:
    Verdict checkOracle(const QString& text) const;
    Verdict checkStandIn(const QString& text) const;
    //! The server's refusal of the text, empty when it parses.
    QString refusal(const QString& text) const;

    db::Connection& m_connection;
};

} // namespace korva
