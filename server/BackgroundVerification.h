#pragma once

#include "ConnectionSettings.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;

namespace korva::server {

//! SQLite's quick check of some files of a session's folder, run on a thread of its own so that it
//! is off the path to the first window. Until it has passed, the session writes nothing into those
//! files: a write waits for it (mayWrite), and once it has failed every write into them is refused.
//! Reading goes on meanwhile; a damaged page read is reported by name like any corruption.
//! The check runs on connections of its own, never the session's; going away interrupts it.
//! It starts at once, or (Start::OnRequest) when start() is called or a write needs its verdict,
//! so that a host can let its first window come up before the check takes a processor.
class BackgroundVerification {
public:
    enum class Start { AtOnce, OnRequest };

    struct File {
        QString path;
        QString schema; // the name the session attached it under
        QString name;   // as messages name it: "korva_fis.db (schema KORVA_FIS)"
    };

    BackgroundVerification(std::vector<File> files, std::chrono::milliseconds busyTimeout,
                           Start start = Start::AtOnce);
    ~BackgroundVerification();
    BackgroundVerification(const BackgroundVerification&) = delete;
    BackgroundVerification& operator=(const BackgroundVerification&) = delete;

    //! Whether schema is among the files checked here.
    bool covers(const QString& schema) const;
    //! Starts the check unless it has started.
    void start();
    //! Waits until the check is over (starting it if need be); true when every file passed.
    bool mayWrite();
    //! Why writing is refused, once the check has failed; empty otherwise.
    QString refusal();

private:
    void run();

    const std::vector<File> m_files;
    const std::chrono::milliseconds m_busyTimeout;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    bool m_cancelled = false;
    sqlite3* m_checking = nullptr; // the connection the check runs on now, for interrupting it
    QStringList m_problems;        // "korva_fis.db (schema KORVA_FIS) is damaged: ..."
    std::thread m_thread;          // runs the check once started; empty until then
};

} // namespace korva::server
