#include "platform/grid/TextWidthCache.h"

#include <QFontMetrics>
#include <QStringList>
#include <gtest/gtest.h>

using namespace korva::grid;

namespace {

// The remembered widths are the widths QFontMetrics measures, in the font asked for: a text met
// again in the same font gives the same width, and a text met in another font that font's width.
TEST(TextWidthCache, GivesTheWidthsOfTheFontAskedFor) {
    QFont narrow(QStringLiteral("Liberation Sans"));
    narrow.setPixelSize(11);
    QFont wide = narrow;
    wide.setPixelSize(24);
    wide.setBold(true);
    const QStringList texts{QStringLiteral("1.01.01.01.01.001"),
                            QStringLiteral("51,257,844.08"),
                            QStringLiteral("        CENTRO DE CUSTO 1.01"),
                            QStringLiteral(""),
                            QStringLiteral("AVAWAY fi ffl"),
                            QStringLiteral("Apuração çãõ")};
    TextWidthCache cache;
    for (int round = 0; round < 2; ++round) {
        for (const QString& text : texts) {
            EXPECT_EQ(cache.width(narrow, text), QFontMetrics(narrow).horizontalAdvance(text))
                << qPrintable(text);
            EXPECT_EQ(cache.width(wide, text), QFontMetrics(wide).horizontalAdvance(text))
                << qPrintable(text);
        }
    }
    const QString longest = texts.at(2);
    EXPECT_GT(cache.width(wide, longest), cache.width(narrow, longest));
}

// A font change forgets the widths of the former font, and the cache never holds more than its
// bound.
TEST(TextWidthCache, ForgetsOnAFontChangeAndStaysBounded) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    TextWidthCache cache;
    cache.width(font, QStringLiteral("A"));
    cache.width(font, QStringLiteral("B"));
    cache.width(font, QStringLiteral("A"));
    EXPECT_EQ(cache.size(), 2);
    QFont other = font;
    other.setItalic(true);
    cache.width(other, QStringLiteral("C"));
    EXPECT_EQ(cache.size(), 1);
    for (qsizetype i = 0; i < TextWidthCache::MaxTexts + 10; ++i)
        cache.width(other, QString::number(i));
    EXPECT_LE(cache.size(), TextWidthCache::MaxTexts);
    EXPECT_EQ(cache.width(other, QStringLiteral("123")),
              QFontMetrics(other).horizontalAdvance(QStringLiteral("123")));
}

} // namespace
