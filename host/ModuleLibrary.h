#pragma once

#include <QLibrary>
#include <QString>

namespace korva::host {

//! The module library as the suite loads it: the three entry points resolved by name.
class ModuleLibrary {
public:
    using DBSyncFunction = void (*)(void*, void*, void*);
    using ExFunction = void (*)(void*, unsigned char);
    using LibExitFunction = void (*)();

    //! Loads the library at path; throws std::runtime_error with the loader's reason on failure.
    explicit ModuleLibrary(const QString& path);
    //! Calls LibExit if the module was synchronized and not yet released, then unloads.
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    void dbSync(void* session);
    void exApuracaoCusteio(bool modal);
    void libExit();

    //! The module beside the host's executable.
    static QString defaultPath();

private:
    QLibrary m_library;
    DBSyncFunction m_dbSync = nullptr;
    ExFunction m_ex = nullptr;
    LibExitFunction m_libExit = nullptr;
    bool m_released = false;
};

} // namespace korva::host
