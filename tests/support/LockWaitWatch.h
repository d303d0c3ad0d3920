#pragma once

#include <chrono>
#include <functional>
#include <sqlite3.h>
#include <thread>

namespace korva::test {

//! Watches one stand-in session wait for another connection's lock. SQLite calls a connection's
//! busy handler each time it finds a file locked by someone else; while the watch lives, that
//! handler is this one: the first call of each wait counts the wait and runs onWait (where a test
//! lets the other connection go on), and every call sleeps a moment and retries, up to the busy
//! timeout the session was given. When the watch goes, the session's own busy timeout is back.
//!
//! It takes the place of SQLite's timed handler only to see the wait: how long the session waits is
//! still the session's setting, read from the connection (busyTimeout()).
class LockWaitWatch {
public:
    LockWaitWatch(sqlite3* handle, std::function<void()> onWait)
        : m_handle(handle)
        , m_onWait(std::move(onWait))
        , m_timeout(busyTimeoutOf(handle)) {
        sqlite3_busy_handler(m_handle, &LockWaitWatch::busy, this);
    }
    ~LockWaitWatch() { sqlite3_busy_timeout(m_handle, static_cast<int>(m_timeout.count())); }
    LockWaitWatch(const LockWaitWatch&) = delete;
    LockWaitWatch& operator=(const LockWaitWatch&) = delete;

    //! How often the session found a file locked and waited for it.
    int waits() const { return m_waits; }
    //! The session's busy timeout, as it was set when the watch began.
    std::chrono::milliseconds busyTimeout() const { return m_timeout; }

private:
    static std::chrono::milliseconds busyTimeoutOf(sqlite3* handle) {
        sqlite3_stmt* statement = nullptr;
        int timeout = -1;
        if (sqlite3_prepare_v2(handle, "PRAGMA busy_timeout", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            timeout = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return std::chrono::milliseconds(timeout);
    }

    static int busy(void* self, int calls) {
        auto& watch = *static_cast<LockWaitWatch*>(self);
        const auto now = std::chrono::steady_clock::now();
        if (calls == 0) {
            ++watch.m_waits;
            watch.m_waitStart = now;
            if (watch.m_onWait)
                watch.m_onWait();
        }
        if (now - watch.m_waitStart >= watch.m_timeout)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }

    sqlite3* const m_handle;
    const std::function<void()> m_onWait;
    const std::chrono::milliseconds m_timeout;
    int m_waits = 0;
    std::chrono::steady_clock::time_point m_waitStart;
};

} // namespace korva::test
