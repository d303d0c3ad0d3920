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
    if (purity == Purity::Deterministic)
        flags |= SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    auto* holder = session ? new SessionHolder(session) : nullptr;
    // sqlite3_create_function_v2 calls dropHolder itself when it fails.
    if (sqlite3_create_function_v2(db, name, argumentCount, flags, holder, callback, nullptr, nullptr,
                                   holder ? dropHolder : nullptr) != SQLITE_OK)
        throw db::DatabaseError(QStringLiteral("Cannot register the SQL function %1: %2")
                                    .arg(QString::fromLatin1(name), QString::fromUtf8(sqlite3_errmsg(db))));
}

SessionState& sessionOf(sqlite3_context* context) {
    return **static_cast<SessionHolder*>(sqlite3_user_data(context));
}

bool isNull(sqlite3_value* value) {
    const int type = sqlite3_value_type(value);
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
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}

void resultText(sqlite3_context* context, const QString& value) {
    if (value.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    sqlite3_result_text64(context, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultError(sqlite3_context* context, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(context, utf8.constData(), static_cast<int>(utf8.size()));
}

} // namespace korva::server::sqlfn
