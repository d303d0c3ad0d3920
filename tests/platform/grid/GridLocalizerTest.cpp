#include "platform/grid/GridLocalizer.h"

#include "GridFixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace korva::grid;

namespace {

class GridLocalizerTest : public ::testing::Test {
protected:
    void TearDown() override { GridLocalizer::reset(); }

    QString write(const QByteArray& content) {
        const QString path = m_dir.filePath(QStringLiteral("traducaodevexpress.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(GridLocalizerTest, MissingFileKeepsTheBuiltInTexts) {
    EXPECT_FALSE(GridLocalizer::load(m_dir.filePath(QStringLiteral("traducaodevexpress.ini")), 1));
    EXPECT_FALSE(GridLocalizer::isActive());
    EXPECT_EQ(GridLocalizer::text(GridText::NoDataToDisplay), QStringLiteral("<No data to display>"));
    EXPECT_EQ(GridLocalizer::text(GridText::FooterMenuSum), QStringLiteral("Sum"));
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
    for (const Case& c : {Case{GridText::NoDataToDisplay, "<Nenhum registro para exibir>"},
                          Case{GridText::FooterMenuSum, "Soma"}, Case{GridText::FooterMenuCount, "Count"},
                          Case{GridText::FooterMenuNone, "None"}}) {
        EXPECT_EQ(GridLocalizer::text(c.id), QString::fromUtf8(c.expected))
            << GridLocalizer::identifier(c.id).toStdString();
    }
    EXPECT_EQ(GridLocalizer::builtIn(GridText::NoDataToDisplay), QStringLiteral("<No data to display>"));

    ASSERT_TRUE(GridLocalizer::load(path, 2));
    EXPECT_EQ(GridLocalizer::text(GridText::FooterMenuSum), QStringLiteral("Suma"));
    EXPECT_EQ(GridLocalizer::text(GridText::NoDataToDisplay), QStringLiteral("<No data to display>"));
}

TEST_F(GridLocalizerTest, FileWithoutTheLanguageChangesNothing) {
    const QString one = write("[Language1]\nFooterMenuSum=Soma\n");
    ASSERT_TRUE(GridLocalizer::load(one, 1));
    EXPECT_FALSE(GridLocalizer::load(one, 3));
    EXPECT_EQ(GridLocalizer::text(GridText::FooterMenuSum), QStringLiteral("Soma"));
}

} // namespace
