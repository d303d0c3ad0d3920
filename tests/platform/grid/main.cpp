#include <QApplication>
#include <gtest/gtest.h>

// The grid tests drive real widgets, so they need a widget application object. They run
// off screen unless told otherwise, also while the test runner lists them.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
