#pragma once

#include <QLibrary>
#include <QObject>
#include <QString>
#include <memory>

namespace korva::host {

//! The automation channel of --automation NAME, from the plug-in beside the host's executable
//! (libkorva_host_automation.so), which alone links Qt Network: a start without the option loads
//! neither. The channel closes when this object goes; the plug-in stays loaded to the process's end.
class AutomationChannel {
public:
    //! Loads the plug-in and listens on name; throws std::runtime_error with the reason when either
    //! fails.
    explicit AutomationChannel(const QString& name);
    ~AutomationChannel();
    AutomationChannel(const AutomationChannel&) = delete;
    AutomationChannel& operator=(const AutomationChannel&) = delete;

    //! The plug-in beside the host's executable.
    static QString defaultPath();

private:
    QLibrary m_library;
    std::unique_ptr<QObject> m_server;
};

} // namespace korva::host
