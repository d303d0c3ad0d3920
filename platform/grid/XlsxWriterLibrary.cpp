#include "XlsxWriterLibrary.h"

#include "ExportError.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <dlfcn.h>
#include <mutex>

namespace korva::grid {

namespace {
// An object of this library, for dladdr to name the library's file.
const char g_anchor = 0;

//! Loads the library and finds its factory; the QLibrary goes, the library stays loaded.
XlsxWriterLibrary::Factory loadFactory() {
    QLibrary library(XlsxWriterLibrary::fileName());
    if (!library.load())
        throw ExportError(
            QStringLiteral("the XLSX writer could not be loaded: %1").arg(library.errorString()));
    const auto factory =
        reinterpret_cast<XlsxWriterLibrary::Factory>(library.resolve(XlsxWriterLibrary::FactoryName));
    if (!factory)
        throw ExportError(QStringLiteral("the XLSX writer %1 has no %2")
                              .arg(library.fileName(), QLatin1String(XlsxWriterLibrary::FactoryName)));
    return factory;
}
} // namespace

QString XlsxWriterLibrary::fileName() {
    // Only the folder of this library is searched: never the working folder or the loader's path,
    // where another file of the same name could be planted.
    Dl_info info{};
    if (!dladdr(&g_anchor, &info) || !info.dli_fname)
        throw ExportError(
            QStringLiteral("the XLSX writer could not be loaded: the grid library's folder is unknown"));
    const QString folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir(folder).filePath(QStringLiteral("libkorva_xlsx.so"));
}

std::unique_ptr<SpreadsheetWriter> XlsxWriterLibrary::create(const QString& path,
                                                             const db::FormatSettings& settings) {
    // Exports may run on more than one thread; the library is looked for once, and again after a
    // failure (it may have been installed meanwhile).
    static std::mutex mutex;
    static Factory factory = nullptr;
    Factory found = nullptr;
    {
        const std::lock_guard lock(mutex);
        if (!factory)
            factory = loadFactory();
        found = factory;
    }
    return std::unique_ptr<SpreadsheetWriter>(found(path, settings));
}

} // namespace korva::grid
