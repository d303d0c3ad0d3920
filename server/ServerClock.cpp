/*
 * Computes the current time from the machine's clock plus an offset in seconds stored in the
 * database. The offset is read anew on each call, so a change shows in the next one.
 */
#include "ServerClock.h"

#include <sqlite3.h>

namespace korva::server {

namespace {
qint64 clockOffset(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    qint64 offset = 0;
    // If the query fails or finds no row, the offset stays 0; finalizing a null statement does
    // nothing.
    if (sqlite3_prepare_v2(db, "SELECT DESLOCAMENTO_SEGUNDOS FROM main.RELOGIO", -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        offset = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return offset;
}
} // namespace

QDateTime serverNow(sqlite3* db) {
    QDateTime now = QDateTime::currentDateTime().addSecs(clockOffset(db));
    // Drops the milliseconds.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

void setClockOffset(sqlite3* db, qint64 seconds) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "UPDATE main.RELOGIO SET DESLOCAMENTO_SEGUNDOS = ?", -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, seconds);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
}

} // namespace korva::server
