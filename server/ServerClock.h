#pragma once

#include <QDateTime>

struct sqlite3;

namespace korva::server {

//! The server's clock: the machine's local time shifted by the offset kept in main.RELOGIO, whole
//! seconds like Oracle's DATE. Tests skew it with setClockOffset.
QDateTime serverNow(sqlite3* db);
void setClockOffset(sqlite3* db, qint64 seconds);

} // namespace korva::server
