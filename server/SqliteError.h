#pragma once

#include "platform/db/DatabaseError.h"

namespace korva::server {

//! An error of SQLite itself, with its (extended) result code, so that a caller can tell a file
//! another program holds locked from a damaged one.
class SqliteError : public db::DatabaseError {
public:
    SqliteError(int code, const QString& message, const QString& sql = {});

    int code() const { return m_code; }
    //! Another connection holds the lock, and the busy timeout ran out waiting for it.
    bool isLock() const;
    //! The file is not an SQLite database or its content is corrupt.
    bool isDamage() const;

private:
    int m_code;
};

} // namespace korva::server
