/*
 * Loads the module and calls it through function pointers found by their plain C names. The
 * constructor resolves all three before it finishes, so a constructed object has no null pointer
 * to call. The pointers are valid only while the library is loaded, so LibExit runs before the
 * unload.
 */
#include "ModuleLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <stdexcept>

namespace korva::host {

namespace {
template <typename F> F resolve(QLibrary& library, const char* name) {
    const auto function = reinterpret_cast<F>(library.resolve(name));
    if (!function)
        throw std::runtime_error("the module does not export " + std::string(name));
    return function;
}
} // namespace

ModuleLibrary::ModuleLibrary(const QString& path)
    : m_library(path) {
    if (!m_library.load())
        throw std::runtime_error(m_library.errorString().toStdString());
    m_dbSync = resolve<DBSyncFunction>(m_library, "DBSync");
    m_ex = resolve<ExFunction>(m_library, "Ex_F_ApuracaoCusteio");
    m_libExit = resolve<LibExitFunction>(m_library, "LibExit");
}

ModuleLibrary::~ModuleLibrary() {
    libExit();
    m_library.unload();
}

void ModuleLibrary::dbSync(void* session) {
    m_dbSync(nullptr, session, nullptr);
}

void ModuleLibrary::exApuracaoCusteio(bool modal) {
    m_ex(nullptr, modal ? 1 : 0);
}

void ModuleLibrary::libExit() {
    if (m_released)
        return;
    // Set before the call, so that the destructor does not call LibExit again after an explicit
    // libExit(), even one that threw.
    m_released = true;
    m_libExit();
}

QString ModuleLibrary::defaultPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libkorva_custeio.so"));
}

} // namespace korva::host
