/*
 * Start-up of a benchmark process: chooses the platform plugin, routes the arguments to the
 * measuring or the child role, and turns a std::exception into exit code 1.
 */
#include "BenchMain.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace korva::bench {

void fail(const QString& message) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(message));
    std::exit(1);
}

void useOffscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runRole(const QStringList& arguments, const Role& measure, const Role& child) {
    try {
        // With an empty child role this test is skipped, and "--child" reaches measure as an
        // ordinary argument.
        if (child && !arguments.isEmpty() && arguments.first() == QLatin1String("--child"))
            return child(arguments.mid(1));
        return measure(arguments);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the benchmark failed: %s\n", error.what());
        return 1;
    }
}

} // namespace korva::bench
