// The library's whole interface to the host: three C functions and the load and unload hooks.
// Everything else stays hidden (the library is built with hidden visibility).

#include "Module.h"

#include <QCoreApplication>

#define KORVA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Runs when the host loads the library, after the library's own static initialization.
__attribute__((constructor)) void loadModule() {
    if (QCoreApplication::instance())
        korva::Module::load();
}

// Runs when the host unloads the library. Without a running application there is nothing left to
// release safely: the process is ending.
__attribute__((destructor)) void unloadModule() {
    if (QCoreApplication::instance())
        korva::Module::unload();
}

korva::Module& module() {
    return korva::Module::require();
}

} // namespace

//! Hands the module the host's open session: a korva::db::Connection*. The first and third
//! arguments are ignored. Errors propagate to the host as C++ exceptions.
KORVA_EXPORT void DBSync(void* /*ignored*/, void* session, void* /*ignored*/) {
    module().DBSync(static_cast<korva::db::Connection*>(session));
}

//! Opens a new costing window, modally when modal is non-zero.
KORVA_EXPORT void Ex_F_ApuracaoCusteio(void* /*ignored*/, unsigned char modal) {
    module().Ex_F_ApuracaoCusteio(modal != 0);
}

//! Releases the module-wide objects before the host unloads the library.
KORVA_EXPORT void LibExit() {
    if (korva::Module* instance = korva::Module::instance())
        instance->LibExit();
}
