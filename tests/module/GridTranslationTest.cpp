/*
 * Checks that a translation file beside the test executable changes the grid texts for one load
 * and release of the module. The test loads the library twice, first without the file and then
 * with it, and reads the texts through GridLocalizer, whose state the module's load and LibExit
 * change. The helper's destructor only unloads, so the test calls libExit() itself beforehand.
 */
#include "platform/grid/GridLocalizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <gtest/gtest.h>

using korva::grid::GridLocalizer;
using korva::grid::GridText;

namespace {

// Loads the module from disk as the host does and releases it again (LibExit, then unload).
class LoadedModule {
public:
    LoadedModule() {
        m_library.setFileName(QStringLiteral(KORVA_MODULE_PATH));
        m_loaded = m_library.load();
        m_libExit = reinterpret_cast<void (*)()>(m_library.resolve("LibExit"));
    }
    ~LoadedModule() {
        if (m_loaded)
            m_library.unload();
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // Must be true before libExit() is called, which uses the resolved pointer without a check of
    // its own.
    bool loaded() const { return m_loaded && m_libExit; }
    void libExit() { m_libExit(); }

private:
    QLibrary m_library;
    bool m_loaded = false;
    void (*m_libExit)() = nullptr;
};

} // namespace

// The grids' texts follow "traducaodevexpress.ini" beside the executable from the module's load to
// LibExit; without the file they keep their built-in texts.
TEST(GridTranslationTest, TheFileBesideTheExecutableTranslatesTheGridsUntilLibExit) {
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
    ASSERT_FALSE(QFile::exists(path));
    {
        LoadedModule module;
        ASSERT_TRUE(module.loaded());
        EXPECT_FALSE(GridLocalizer::isActive());
        EXPECT_EQ(GridLocalizer::text(GridText::NoDataToDisplay),
                  GridLocalizer::builtIn(GridText::NoDataToDisplay));
        module.libExit();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Language0]\nNoDataToDisplay = <No data>\n[Language1]\nNoDataToDisplay = <Sem dados>\n");
    file.close();
    {
        LoadedModule module;
        // The result is kept and asserted only after the file is removed: a failing assertion
        // leaves the test at once, and a leftover file would stop the next run at its first check.
        const bool loaded = module.loaded();
        QFile::remove(path);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(GridLocalizer::isActive());
        EXPECT_EQ(GridLocalizer::text(GridText::NoDataToDisplay), QStringLiteral("<Sem dados>"));
        module.libExit();
        EXPECT_FALSE(GridLocalizer::isActive());
        EXPECT_EQ(GridLocalizer::text(GridText::NoDataToDisplay),
                  GridLocalizer::builtIn(GridText::NoDataToDisplay));
    }
}
