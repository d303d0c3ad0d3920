/*
 * Takes local connections, cuts their input into lines and answers each with one line of compact
 * JSON. Every command runs from its own queued call, in the order received, after readLines() has
 * returned.
 */
#include "AutomationServer.h"

#include "AutomationCommands.h"

#include <QJsonDocument>
#include <QLocalSocket>
#include <QPointer>
#include <stdexcept>

namespace korva::host {

AutomationServer::AutomationServer(QObject* parent)
    : QObject(parent) {
    // Limits the socket to the user running the process; it takes effect only when set before
    // listen().
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &AutomationServer::accept);
}

void AutomationServer::listen(const QString& name) {
    if (!m_server.listen(name))
        throw std::runtime_error("cannot open the automation channel " + name.toStdString() + ": " +
                                 m_server.errorString().toStdString());
}

void AutomationServer::accept() {
    // One signal can stand for several waiting connections.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLines(socket); });
    }
}

void AutomationServer::readLines(QLocalSocket* socket) {
    // An incomplete line stays in the socket's buffer until the rest arrives.
    while (socket->canReadLine()) {
        const QString line = QString::fromUtf8(socket->readLine()).trimmed();
        QMetaObject::invokeMethod(
            this,
            [target = QPointer<QLocalSocket>(socket), line] {
                const QByteArray answer =
                    QJsonDocument(AutomationCommands::run(line)).toJson(QJsonDocument::Compact);
                // The client may disconnect before the queued call runs; the command is still
                // carried out, and only its answer is dropped.
                if (target) {
                    target->write(answer + '\n');
                    target->flush();
                }
            },
            Qt::QueuedConnection);
    }
}

} // namespace korva::host
