#pragma once

#include <QLocalServer>
#include <QObject>

class QLocalSocket;

namespace korva::host {

//! korva-host's opt-in automation channel (--automation NAME): a local socket, reachable by the
//! same user only, that takes the line commands of AutomationCommands and answers each with one
//! line of JSON. A command is not run in the socket's handler but posted to the event loop, so that
//! it runs in whatever loop is running then, a modal dialog's nested loop included, as user input
//! would.
class AutomationServer : public QObject {
    Q_OBJECT
public:
    explicit AutomationServer(QObject* parent = nullptr);

    //! Listens on name; throws std::runtime_error when the name cannot be taken.
    void listen(const QString& name);

private:
    void accept();
    void readLines(QLocalSocket* socket);

    QLocalServer m_server;
};

} // namespace korva::host
