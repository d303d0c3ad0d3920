#include "ScriptFailure.h"

#include <QApplication>
#include <gtest/gtest.h>

// The widgets under test need a QApplication; without a display they run on the offscreen platform,
// also when the test runner only lists the tests.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Korva Custeio"));
    korva::ui::test::reportScriptFailuresToGTest();
    return RUN_ALL_TESTS();
}
