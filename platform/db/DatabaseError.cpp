/*
 * Builds the layer's exceptions, keeping the message both as a QString and as what() text.
 */
#include "DatabaseError.h"

namespace korva::db {

DatabaseError::DatabaseError(const QString& message, const QString& sql)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sql(sql) {}

const char* Abort::what() const noexcept {
    return "Operation aborted";
}

} // namespace korva::db
