/*
 * Opens each listed file in turn on one worker thread, over a read-only connection, and turns any
 * verdict other than sound into one line of text. run() collects these lines locally and publishes
 * them with m_done in a single locked step, which wakes the callers blocked in mayWrite(). The
 * mutex guards the thread handle, the flags, the published problems and the handle of the
 * connection being checked.
 */
#include "BackgroundVerification.h"

#include "IntegrityCheck.h"
#include "SqliteDatabase.h"
#include "SqliteError.h"

#include <memory>
#include <sqlite3.h>

namespace korva::server {

BackgroundVerification::BackgroundVerification(std::vector<File> files, std::chrono::milliseconds busyTimeout,
                                               Start start)
    : m_files(std::move(files))
    , m_busyTimeout(busyTimeout) {
    if (start == Start::AtOnce)
        this->start();
}

BackgroundVerification::~BackgroundVerification() {
    bool started = false;
    {
        // The interrupt happens under the lock because run() clears m_checking under the same lock
        // before its connection closes, so the handle is still open here. The join must wait until
        // the lock is released: run() needs it to finish.
        const std::lock_guard lock(m_mutex);
        m_cancelled = true; // from here on start() starts nothing
        if (m_checking)
            sqlite3_interrupt(m_checking);
        started = m_thread.joinable();
    }
    if (started)
        m_thread.join();
}

void BackgroundVerification::start() {
    const std::lock_guard lock(m_mutex);
    // A finished thread stays joinable until it is joined, so later calls do not repeat the check.
    if (!m_thread.joinable() && !m_cancelled)
        m_thread = std::thread([this] { run(); });
}

bool BackgroundVerification::covers(const QString& schema) const {
    for (const File& file : m_files) {
        if (file.schema.compare(schema, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool BackgroundVerification::mayWrite() {
    start();
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_done; });
    return m_problems.isEmpty();
}

QString BackgroundVerification::refusal() {
    const std::lock_guard lock(m_mutex);
    // Also empty while the check is still running; ask after mayWrite() has returned false.
    if (!m_done || m_problems.isEmpty())
        return {};
    return QStringLiteral("Nothing is written into this database: %1")
        .arg(m_problems.join(QStringLiteral("; ")));
}

void BackgroundVerification::run() {
    QStringList problems;
    for (const File& file : m_files) {
        IntegrityCheck::FileReport report{file.name, IntegrityCheck::Verdict::Sound, {}};
        try {
            const SqliteDatabase db(file.path, SqliteDatabase::Mode::ReadOnly, m_busyTimeout);
            {
                const std::lock_guard lock(m_mutex);
                // Leaves the remaining files unchecked; the end of run() sees to it that this does
                // not count as a pass.
                if (m_cancelled)
                    break;
                m_checking = db.handle();
            }
            // Forgotten before the connection closes, on every way out.
            const std::unique_ptr<BackgroundVerification, void (*)(BackgroundVerification*)> forget(
                this, [](BackgroundVerification* self) {
                    const std::lock_guard lock(self->m_mutex);
                    self->m_checking = nullptr;
                });
            report.problems =
                IntegrityCheck::problemsOf(db.handle(), QStringLiteral("main"), IntegrityCheck::Depth::Quick);
            if (!report.problems.isEmpty())
                report.verdict = IntegrityCheck::Verdict::Damaged;
        } catch (const SqliteError& error) {
            // An interrupted check, a lock held past the timeout: not checked, so not written.
            report.verdict = error.isDamage() ? IntegrityCheck::Verdict::Damaged
                             : error.isLock() ? IntegrityCheck::Verdict::Locked
                                              : IntegrityCheck::Verdict::Unreadable;
            report.problems << error.message();
        }
        if (report.verdict != IntegrityCheck::Verdict::Sound)
            problems << QStringLiteral("%1 %2").arg(file.name, report.reason(m_busyTimeout));
    }
    const std::lock_guard lock(m_mutex);
    m_problems = problems;
    // Without this line a stopped check with no findings would leave the list empty, and
    // mayWrite() would return true.
    if (m_cancelled && m_problems.isEmpty())
        m_problems << QStringLiteral("the check of the files was stopped");
    m_done = true;
    m_finished.notify_all();
}

} // namespace korva::server
