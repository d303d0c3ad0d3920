/*
 * Checks where the grid's texts come from: a section of a translation file picked by its number,
 * or the built-in texts in the session's language where the file gives none. A load fills static
 * state that text() reads afterwards, so a test writes its file, loads it and then asks. Both that
 * state and the active language outlive a test and have to be put back.
 */
#include "platform/grid/GridLocalizer.h"

#include "GridFixture.h"
#include "platform/ui/LanguageDispatcher.h"

#include <QFile>
#include <QTemporaryDir>

using namespace korva::grid;

namespace {

class GridLocalizerTest : public ::testing::Test {
protected:
    // The loaded texts are static, so without this the file of one test would still answer in the
    // next.
    void TearDown() override { GridLocalizer::reset(); }

    // The local QFile closes, and so flushes, on return, before the caller loads the path.
    QString write(const QByteArray& content) {
        const QString path = m_dir.filePath(QStringLiteral("traducaodevexpress.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(GridLocalizerTest, WithoutAFileTheTextsSpeakTheSessionsLanguage) {
    EXPECT_FALSE(GridLocalizer::load(m_dir.filePath(QStringLiteral("traducaodevexpress.ini")), 1));
    EXPECT_FALSE(GridLocalizer::isActive());
    using korva::ui::LanguageDispatcher;
    struct Case {
        int language;
        const char* noData;
        const char* sum;
    };
    for (const Case& c : {Case{LanguageDispatcher::Portuguese, "<Nenhum registro para exibir>", "Soma"},
                          Case{LanguageDispatcher::Spanish, "<No hay datos para mostrar>", "Suma"},
                          Case{LanguageDispatcher::English, "<No data to display>", "Sum"}}) {
        // Nothing is reloaded between the cases: text() has to follow the language that is active
        // when it is called.
        LanguageDispatcher::instance().setActiveLanguage(c.language);
        EXPECT_EQ(GridLocalizer::text(GridText::NoDataToDisplay), QString::fromUtf8(c.noData)) << c.language;
        EXPECT_EQ(GridLocalizer::text(GridText::FooterMenuSum), QString::fromUtf8(c.sum)) << c.language;
    }
    // TearDown does not touch the dispatcher, and the next test expects Portuguese built-in texts
    // such as "Quantidade".
    LanguageDispatcher::instance().setActiveLanguage(LanguageDispatcher::Portuguese);
}

TEST_F(GridLocalizerTest, LoadsTheChosenLanguageSection) {
    const QString path = write("; grid texts\n"
                               "[Language0]\n"
                               "NoDataToDisplay=<No records>\n"
                               "[Language1]\n"
                               "NoDataToDisplay = <Nenhum registro para exibir>\n"
                               "# a comment\n"
                               "FooterMenuSum=Soma\n"
                               "Unknown=ignored\n"
                               "[Language2]\n"
                               "FooterMenuSum=Suma\n");
    ASSERT_TRUE(GridLocalizer::load(path, 1));
    EXPECT_TRUE(GridLocalizer::isActive());
    struct Case {
        GridText id;
        const char* expected;
    };
    // The last two texts stand in no section of the file, so they show the fallback to the
    // built-in Portuguese.
    for (const Case& c :
         {Case{GridText::NoDataToDisplay, "<Nenhum registro para exibir>"},
          Case{GridText::FooterMenuSum, "Soma"}, Case{GridText::FooterMenuCount, "Quantidade"},
          Case{GridText::FooterMenuNone, "Nenhum"}}) {
        EXPECT_EQ(GridLocalizer::text(c.id), QString::fromUtf8(c.expected))
            << GridLocalizer::identifier(c.id).toStdString();
    }
    EXPECT_EQ(GridLocalizer::builtIn(GridText::NoDataToDisplay),
              QStringLiteral("<Nenhum registro para exibir>"));

    // A second load replaces the first: section 2 has no NoDataToDisplay, so that text is the
    // built-in one again.
    ASSERT_TRUE(GridLocalizer::load(path, 2));
    EXPECT_EQ(GridLocalizer::text(GridText::FooterMenuSum), QStringLiteral("Suma"));
    EXPECT_EQ(GridLocalizer::text(GridText::NoDataToDisplay),
              QStringLiteral("<Nenhum registro para exibir>"));
}

TEST_F(GridLocalizerTest, FileWithoutTheLanguageChangesNothing) {
    const QString one = write("[Language1]\nFooterMenuSum=Soma\n");
    ASSERT_TRUE(GridLocalizer::load(one, 1));
    // A missing section makes load() return false, and the text stays as it was.
    EXPECT_FALSE(GridLocalizer::load(one, 3));
    EXPECT_EQ(GridLocalizer::text(GridText::FooterMenuSum), QStringLiteral("Soma"));
}

} // namespace
