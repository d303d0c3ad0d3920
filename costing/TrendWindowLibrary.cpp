#include "TrendWindowLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <dlfcn.h>
#include <stdexcept>

namespace korva::costing {

namespace {
// An object of the code that shows trends, for dladdr to name its file.
const char g_anchor = 0;

[[noreturn]] void fail(const QString& reason) {
    throw std::runtime_error(
        QStringLiteral("the trend window could not be loaded: %1").arg(reason).toStdString());
}

//! Loads the library and finds its entry; the QLibrary goes, the library stays loaded.
TrendWindowLibrary::Entry loadEntry() {
    QLibrary library(TrendWindowLibrary::fileName());
    if (!library.load())
        fail(library.errorString());
    const auto entry =
        reinterpret_cast<TrendWindowLibrary::Entry>(library.resolve(TrendWindowLibrary::EntryName));
    if (!entry)
        fail(QStringLiteral("%1 has no %2")
                 .arg(library.fileName(), QLatin1String(TrendWindowLibrary::EntryName)));
    return entry;
}
} // namespace

QString TrendWindowLibrary::fileName() {
    // Only that folder is searched: never the working folder or the loader's path, where another
    // file of the same name could be planted.
    Dl_info info{};
    if (!dladdr(&g_anchor, &info) || !info.dli_fname)
        fail(QStringLiteral("the costing library's folder is unknown"));
    const QString folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir(folder).filePath(QStringLiteral("libkorva_trend.so"));
}

void TrendWindowLibrary::exec(QWidget* owner, const TrendSeries& series, const QString& heading) {
    // Trends are shown from the user-interface thread only; a failed load is tried again next time
    // (the library may have been installed meanwhile).
    static Entry entry = nullptr;
    if (!entry)
        entry = loadEntry();
    entry(owner, series, heading);
}

} // namespace korva::costing
