#pragma once

#include <chrono>

struct sqlite3;

namespace korva::server {

//! What every SQLite connection of the stand-in is set to, whether a module's session or the
//! server's own (creation, checks), before it runs anything.
//!
//! - Double-quoted text is always a name, as in Oracle: SQLite's fallback that reads a "name"
//!   matching no column as a string literal is off, so a missing column is an error.
//! - A connection that finds a file locked waits for it up to the busy timeout before it gives up.
class ConnectionSettings {
public:
    //! How long a statement waits for another connection's lock before "database is locked": long
    //! enough for a costing run of the demo or a save of another user to finish.
    static constexpr std::chrono::milliseconds defaultBusyTimeout{10000};

    //! Throws DatabaseError when SQLite refuses a setting.
    static void apply(sqlite3* db, std::chrono::milliseconds busyTimeout);
};

} // namespace korva::server
