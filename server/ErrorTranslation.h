#pragma once

#include <QString>

struct sqlite3;

namespace korva::server {

//! Turns a server error message into the text shown to the user: the Portuguese text that
//! KORVA.ERRO_MENSAGEM holds for the message's "ORA-nnnnn" code, or else the message itself
//! without its "ORA-nnnnn: " prefix. Line breaks are kept.
class ErrorTranslation {
public:
    explicit ErrorTranslation(sqlite3* db)
        : m_db(db) {}

    QString translate(const QString& message) const;

private:
    sqlite3* m_db;
};

} // namespace korva::server
