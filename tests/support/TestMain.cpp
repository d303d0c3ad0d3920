#include <QCoreApplication>
#include <gtest/gtest.h>

// QtSql needs an application object; every test executable starts here.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
