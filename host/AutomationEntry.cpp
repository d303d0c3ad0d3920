// The automation plug-in's one entry point. The channel needs Qt Network, whose libraries (and
// theirs: Kerberos, proxy resolution, compression) cost every start a few milliseconds to load and
// relocate; korva-host loads this plug-in only when --automation asks for the channel.

#include "AutomationServer.h"

#include <memory>

//! Opens the automation channel on the local socket *name and returns it; the caller owns it.
//! Throws std::runtime_error when the name cannot be taken.
extern "C" __attribute__((visibility("default"))) QObject* korva_host_openAutomation(const QString* name) {
    auto server = std::make_unique<korva::host::AutomationServer>();
    server->listen(*name);
    return server.release();
}
