#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace korva::test {

//! Makes a hang fail the test instead of stalling the run. When the deadline passes while the event
//! loop still runs (a modal window nobody answers, a nested loop waiting for a window that never
//! shows), the test fails and every modal window is closed so that the test can end. When the event
//! loop itself is stuck, a second deadline ends the process with a message.
class HangWatchdog {
public:
    explicit HangWatchdog(QString what, std::chrono::milliseconds deadline = std::chrono::seconds(10))
        : m_what(std::move(what))
        , m_thread([this, deadline] { guard(deadline * 3); }) {
        m_soft.setSingleShot(true);
        QObject::connect(&m_soft, &QTimer::timeout, [this] { rescue(); });
        m_soft.start(deadline);
    }
    ~HangWatchdog() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

    bool fired() const { return m_fired; }

private:
    void rescue() {
        m_fired = true;
        ADD_FAILURE() << "hung: " << m_what.toStdString();
        // Close the innermost modal window first, until none is left.
        for (int i = 0; i < 10; ++i) {
            QWidget* const modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            modal->close();
        }
        m_soft.start(std::chrono::milliseconds(200));
    }
    void guard(std::chrono::milliseconds deadline) {
        std::unique_lock lock(m_mutex);
        if (!m_wake.wait_for(lock, deadline, [this] { return m_done; })) {
            std::fprintf(stderr, "hung with the event loop stuck: %s\n", qPrintable(m_what));
            std::fflush(stderr);
            std::_Exit(3);
        }
    }

    const QString m_what;
    QTimer m_soft;
    bool m_fired = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace korva::test
