#include "ScriptFailure.h"

#include <QApplication>
#include <gtest/gtest.h>

// Test executables that drive real widgets start here: a widget application object on the
// offscreen platform (also while the test runner only lists the tests), and message boxes that a
// test did not script fail that test instead of waiting for a click.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Korva Custeio"));
    korva::ui::test::reportScriptFailuresToGTest();
    return RUN_ALL_TESTS();
}
