#pragma once

#include "SessionState.h"

#include <QString>
#include <memory>
#include <optional>
#include <string_view>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace korva::server {

//! Helpers shared by the stand-in's SQL functions: reading arguments, setting results, and
//! registering a function with the session it serves as user data.
namespace sqlfn {

using Callback = void (*)(sqlite3_context*, int, sqlite3_value**);

enum class Purity { Deterministic, Volatile };

//! Registers name on db; session (may be null) is kept alive as the function's user data until
//! SQLite drops the function. Throws DatabaseError when SQLite refuses.
void define(sqlite3* db, const char* name, int argumentCount, Purity purity, Callback callback,
            const std::shared_ptr<SessionState>& session = {});

//! The session a function was registered with.
SessionState& sessionOf(sqlite3_context* context);

//! Oracle knows no empty text: '' is NULL.
bool isNull(sqlite3_value* value);
bool isNumber(sqlite3_value* value);
QString text(sqlite3_value* value);
//! The UTF-8 bytes of an argument as SQLite gives its text (a number in its text form); they stay
//! valid until the argument is read again or the function returns.
std::string_view utf8(sqlite3_value* value);
//! How many UTF-16 code units QString::fromUtf8 makes of well-formed UTF-8 text; nothing for text
//! that is not well-formed, whose replacement characters only fromUtf8 itself counts right.
std::optional<qsizetype> utf16Length(std::string_view utf8);

void resultText(sqlite3_context* context, const QString& value);
void resultError(sqlite3_context* context, const QString& message);

//! Runs body, turning any exception into the function's SQL error, since none may cross SQLite.
template <typename Body> void guarded(sqlite3_context* context, Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        resultError(context, QString::fromUtf8(error.what()));
    }
}

} // namespace sqlfn
} // namespace korva::server
