/*
 * Narrows lists of font families to the installed ones and checks the result, first as plain lists
 * and then through the face a QFont really shows. The installed names come from the machine
 * running the tests, so at least two families must exist.
 */
#include "platform/ui/DesignFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using korva::ui::DesignFonts;

// Both names must be absent from the machine, since the expected lists treat them as not
// installed.
const QString missingA = QStringLiteral("Korva Missing Face A");
const QString missingB = QStringLiteral("Korva Missing Face B");

TEST(DesignFontsTest, KeepsTheInstalledFamiliesInTheirOrderAndTheListWhenNoneIs) {
    const QStringList families = QFontDatabase::families();
    ASSERT_GE(families.size(), 2) << "the machine needs two font families";
    const QString first = families.at(0);
    const QString second = families.at(1);
    struct Case {
        const char* name;
        QStringList asked;
        QStringList expected;
    };
    // The asked order wins over the database order: {second, missingA, first, missingB} gives
    // {second, first}. With nothing installed the list comes back whole, not empty.
    for (const Case& c : {
             Case{"missing first", {missingA, first}, {first}},
             Case{"missing between", {second, missingA, first, missingB}, {second, first}},
             Case{"all installed", {first, second}, {first, second}},
             Case{"none installed", {missingA, missingB}, {missingA, missingB}},
             Case{"empty", {}, {}},
         }) {
        EXPECT_EQ(DesignFonts::installed(c.asked), c.expected) << c.name;
    }
}

TEST(DesignFontsTest, AFontOfTheNarrowedListShowsTheListsFallback) {
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    // A face other than the one the system would pick for a missing family, so that the face shown
    // comes from the list, not from the system's choice.
    const QString systemPick = QFontInfo(QFont(missingA)).family();
    const auto other = std::find_if(families.cbegin(), families.cend(), [&](const QString& family) {
        // Private families are reserved for the system and may not be selectable by name, so they
        // are skipped.
        return family != systemPick && !QFontDatabase::isPrivateFamily(family);
    });
    ASSERT_NE(other, families.cend());
    QFont font;
    font.setFamilies(DesignFonts::installed({missingA, *other}));
    // QFontInfo reports the matched face, whereas QFont would only repeat the requested family.
    EXPECT_EQ(QFontInfo(font).family(), *other);
}

} // namespace
