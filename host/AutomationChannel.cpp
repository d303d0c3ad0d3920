/*
 * Opens the channel while constructing: load the plug-in, resolve its exported function, and take
 * ownership of the server object it returns. A failed step throws, so a constructed channel has
 * passed all three.
 */
#include "AutomationChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <stdexcept>

namespace korva::host {

AutomationChannel::AutomationChannel(const QString& name)
    : m_library(defaultPath()) {
    if (!m_library.load())
        throw std::runtime_error("cannot open the automation channel " + name.toStdString() + ": " +
                                 m_library.errorString().toStdString());
    using OpenFunction = QObject* (*)(const QString*);
    // The symbol is found by its plain C name and the cast is unchecked, so OpenFunction must be
    // kept equal to the plug-in's declaration by hand.
    const auto open = reinterpret_cast<OpenFunction>(m_library.resolve("korva_host_openAutomation"));
    if (!open)
        throw std::runtime_error("cannot open the automation channel " + name.toStdString() +
                                 ": the plug-in does not export korva_host_openAutomation");
    m_server.reset(open(&name));
}

// The server's code lives in the plug-in, which QLibrary's destructor leaves loaded.
AutomationChannel::~AutomationChannel() = default;

QString AutomationChannel::defaultPath() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("libkorva_host_automation.so"));
}

} // namespace korva::host
