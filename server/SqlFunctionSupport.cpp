/*
 * Bridges SQLite's C callback interface and Qt's strings for SQL functions. define gives SQLite a
 * heap-allocated shared_ptr as user data, sessionOf reads it back during a call, and dropHolder
 * deletes it when SQLite discards the function. The remaining helpers convert arguments and set
 * results.
 */
#include "SqlFunctionSupport.h"

#include "platform/db/DatabaseError.h"

#include <sqlite3.h>

namespace korva::server::sqlfn {

namespace {
using SessionHolder = std::shared_ptr<SessionState>;

void dropHolder(void* holder) {
    delete static_cast<SessionHolder*>(holder);
}
} // namespace

void define(sqlite3* db, const char* name, int argumentCount, Purity purity, Callback callback,
            const std::shared_ptr<SessionState>& session) {
    int flags = SQLITE_UTF8;
    // SQLite may reuse the result of a deterministic function for the same constant arguments, so
    // a callback whose result depends on changing session state has to be registered as Volatile.
    if (purity == Purity::Deterministic)
        flags |= SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    auto* holder = session ? new SessionHolder(session) : nullptr;
    // sqlite3_create_function_v2 calls dropHolder itself when it fails.
    if (sqlite3_create_function_v2(db, name, argumentCount, flags, holder, callback, nullptr, nullptr,
                                   holder ? dropHolder : nullptr) != SQLITE_OK)
        throw db::DatabaseError(QStringLiteral("Cannot register the SQL function %1: %2")
                                    .arg(QString::fromLatin1(name), QString::fromUtf8(sqlite3_errmsg(db))));
}

// Works only for functions defined with a session; without one the user data is null.
SessionState& sessionOf(sqlite3_context* context) {
    return **static_cast<SessionHolder*>(sqlite3_user_data(context));
}

bool isNull(sqlite3_value* value) {
    const int type = sqlite3_value_type(value);
    // Only text counts as null when empty; a zero-length blob does not.
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(value) == 0);
}

bool isNumber(sqlite3_value* value) {
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

QString text(sqlite3_value* value) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (data == nullptr)
        return {};
    // The byte count is asked for after sqlite3_value_text, which may convert the value, so that
    // it measures the converted UTF-8.
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}

std::string_view utf8(sqlite3_value* value) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (data == nullptr)
        return {};
    return {data, static_cast<size_t>(sqlite3_value_bytes(value))};
}

// Walks the bytes one sequence at a time. For example, A, U+20AC and U+1F600 take 1 + 3 + 4 = 8
// bytes and give 1 + 1 + 2 = 4 units.
std::optional<qsizetype> utf16Length(std::string_view utf8) {
    qsizetype units = 0;
    const auto* byte = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = byte + utf8.size();
    const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (byte < end) {
        const unsigned char lead = *byte;
        if (lead < 0x80) {
            ++units;
            ++byte;
            continue;
        }
        // The lead byte's sequence length, and the range its second byte must fall in so that
        // the sequence is neither overlong nor a surrogate nor past U+10FFFF.
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 could only begin overlong forms, and F5 upwards lies past U+10FFFF; these and
        // stray continuation bytes end in nullopt.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            // ED A0 80 would decode to the surrogate U+D800, so after ED the second byte stops at
            // 9F.
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return std::nullopt;
        }
        // The length is tested first, so that a sequence cut off at the end is rejected before
        // byte[1] is read.
        if (end - byte < length || byte[1] < low || byte[1] > high)
            return std::nullopt;
        for (int i = 2; i < length; ++i) {
            if (!continuation(byte[i]))
                return std::nullopt;
        }
        // A character past the basic plane is a surrogate pair in UTF-16.
        units += length == 4 ? 2 : 1;
        byte += length;
    }
    return units;
}

void resultText(sqlite3_context* context, const QString& value) {
    // A null QString becomes SQL NULL, while an empty one is returned as empty text.
    if (value.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed on
    // return.
    sqlite3_result_text64(context, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultError(sqlite3_context* context, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(context, utf8.constData(), static_cast<int>(utf8.size()));
}

} // namespace korva::server::sqlfn
