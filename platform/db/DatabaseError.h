#pragma once

#include "DbExport.h"

#include <QString>
#include <stdexcept>

namespace korva::db {

//! An error raised by the database server or by the data-access layer. message() is the server's
//! text verbatim (for instance "ORA-20001: ..."), which the error dialog translates; sql() holds
//! the statement that failed, for technical diagnostics only.
class KORVA_DB_EXPORT DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, const QString& sql = {});

    QString message() const { return m_message; }
    QString sql() const { return m_sql; }

private:
    QString m_message;
    QString m_sql;
};

//! A misuse of a dataset: an unknown field or parameter, a value of the wrong kind, an operation in
//! the wrong state. The message names the dataset and the thing.
class KORVA_DB_EXPORT DataSetError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

//! Ends a user action silently, after a message has already been shown. No dialog shows it.
class KORVA_DB_EXPORT Abort : public std::exception {
public:
    const char* what() const noexcept override;
};

} // namespace korva::db
