#pragma once

namespace korva::db {

//! The SQL dialect of a connection: the suite's Oracle server, or the stand-in server on SQLite.
enum class Dialect { Oracle, SQLite };

} // namespace korva::db
