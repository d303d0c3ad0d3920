/*
 * Applies the common settings to an open connection and throws at the first one that SQLite does
 * not accept.
 */
#include "ConnectionSettings.h"

#include "SqliteError.h"

#include <sqlite3.h>

namespace korva::server {

namespace {

void switchOff(sqlite3* db, int option, const char* name) {
    int now = -1;
    // SQLite writes the resulting state into now. Starting from -1, only a state actually reported
    // as 0 passes, so an option left on is noticed despite SQLITE_OK.
    if (sqlite3_db_config(db, option, 0, &now) != SQLITE_OK || now != 0)
        throw SqliteError(sqlite3_extended_errcode(db),
                          QStringLiteral("SQLite refused to switch off %1").arg(QLatin1String(name)));
}

} // namespace

void ConnectionSettings::apply(sqlite3* db, std::chrono::milliseconds busyTimeout) {
    sqlite3_extended_result_codes(db, 1);
    switchOff(db, SQLITE_DBCONFIG_DQS_DML, "double-quoted strings in statements");
    switchOff(db, SQLITE_DBCONFIG_DQS_DDL, "double-quoted strings in schema definitions");
    if (sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count())) != SQLITE_OK)
        throw SqliteError(sqlite3_extended_errcode(db), QStringLiteral("SQLite refused the busy timeout"));
}

} // namespace korva::server
