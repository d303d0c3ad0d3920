#pragma once

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QStringList>
#include <QThread>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace korva::test {

//! The real korva-host process, started offscreen and driven through its automation channel as a
//! user would drive it. Every wait has a deadline, so that a host that hangs fails the test instead
//! of blocking it; the process is killed when the object goes.
//!
//! @code
//! HostProcess host({"--database", dir});
//! ASSERT_TRUE(host.waitForWindow("F_ApuracaoCusteio"));
//! host.command("click F_ApuracaoCusteio B_Altera");
//! @endcode
class HostProcess {
public:
    static constexpr int TimeoutMs = 60000;

    //! Starts korva-host with arguments; with automation, the channel is opened and connected.
    explicit HostProcess(QStringList arguments, bool automation = true,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcessEnvironment env = environment;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        if (automation) {
            m_channel = QStringLiteral("korva-test-") + QUuid::createUuid().toString(QUuid::Id128);
            arguments << QStringLiteral("--automation") << m_channel;
        }
        m_process.start(QStringLiteral(KORVA_HOST_PATH), arguments);
        m_started = m_process.waitForStarted(TimeoutMs);
        if (m_started && automation)
            connectChannel();
    }
    ~HostProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(TimeoutMs);
        }
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool connected() const { return m_socket.state() == QLocalSocket::ConnectedState; }

    //! Sends one command line and returns its answer; an object with "error" when the channel fails.
    QJsonObject command(const QString& line) {
        if (!connected())
            return failure(QStringLiteral("not connected; host output: ") + output());
        m_socket.write(line.toUtf8() + '\n');
        m_socket.flush();
        QDeadlineTimer deadline(TimeoutMs);
        while (!m_socket.canReadLine()) {
            if (deadline.hasExpired() ||
                !m_socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
                return failure(QStringLiteral("no answer to '") + line + QStringLiteral("'"));
        }
        return QJsonDocument::fromJson(m_socket.readLine()).object();
    }

    //! Runs a command that answers {"ok":true}; on any other answer the test fails with it.
    bool done(const QString& line) {
        const QJsonObject answer = command(line);
        const bool ok = answer.value(QStringLiteral("ok")).toBool();
        EXPECT_TRUE(ok) << line.toStdString() << ": " << QJsonDocument(answer).toJson().toStdString();
        return ok;
    }

    //! The names of the visible top-level windows.
    QStringList windows() {
        QStringList names;
        for (const QJsonValue& window :
             command(QStringLiteral("windows"))[QStringLiteral("windows")].toArray())
            names << window[QStringLiteral("name")].toString();
        return names;
    }
    QString modal() { return command(QStringLiteral("modal"))[QStringLiteral("modal")].toString(); }

    //! Polls until condition holds or the deadline passes; returns whether it held.
    bool waitUntil(const std::function<bool()>& condition) {
        QDeadlineTimer deadline(TimeoutMs);
        while (!condition()) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return true;
    }
    bool waitForModal(const QString& name) {
        return waitUntil([&] { return modal() == name; });
    }
    bool waitForWindow(const QString& name) {
        return waitUntil([&] { return windows().contains(name); });
    }

    //! Waits for the process to end; nullopt when it is still running at the deadline.
    std::optional<int> exitCode() {
        if (!m_process.waitForFinished(TimeoutMs) && m_process.state() != QProcess::NotRunning)
            return std::nullopt;
        if (m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }
    //! Everything the process wrote on its error and standard output so far.
    QString output() {
        m_output += QString::fromUtf8(m_process.readAllStandardError() + m_process.readAllStandardOutput());
        return m_output;
    }

private:
    static QJsonObject failure(const QString& text) { return QJsonObject{{QStringLiteral("error"), text}}; }

    void connectChannel() {
        // The channel opens before the module is loaded; until then the name is not taken.
        waitUntil([this] {
            m_socket.connectToServer(m_channel);
            return m_socket.waitForConnected(1000);
        });
    }

    QProcess m_process;
    QLocalSocket m_socket;
    QString m_channel;
    QString m_output;
    bool m_started = false;
};

//! Prints a case of a parameterized test by its name.
template <class Case>
requires requires(const Case& tested) {
    tested.name;
}
void PrintTo(const Case& tested, std::ostream* out) {
    *out << tested.name;
}

//! Names each case of a parameterized test after its name field.
struct CaseName {
    template <class Info> std::string operator()(const Info& tested) const { return tested.param.name; }
};

} // namespace korva::test
