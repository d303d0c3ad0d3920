#pragma once

#include "platform/db/Dialect.h"

#include <QString>
#include <vector>

namespace korva {

//! Every statement the module sends, once, by name, in the Oracle text and the stand-in's SQLite
//! text: the costing windows', the shared routines', the rights', the error handler's and the
//! filter's statements as their holders keep them, and the statements that the filter, the lookups
//! and title sorting compose at run time, produced by running those composers on the module's own
//! statements with sample input. `korva-db statements` prints it; the tests prepare every SQLite
//! text on a fresh stand-in and parse every Oracle text.
//!
//! @code
//! for (const StatementCatalogue::Entry& entry : StatementCatalogue::entries())
//!     out << "--- " << entry.name << '\n' << entry.text(db::Dialect::Oracle) << '\n';
//! @endcode
class StatementCatalogue {
public:
    struct Entry {
        QString name; //!< unique; letters, digits and underscores
        QString oracle;
        QString sqlite;

        QString text(db::Dialect dialect) const { return dialect == db::Dialect::Oracle ? oracle : sqlite; }
    };

    //! The entries in a fixed order: the holders' statements, then the composed ones.
    static std::vector<Entry> entries();
};

} // namespace korva
