#include "BenchMain.h"

#include <QtGlobal>
#include <cstdio>
#include <exception>

namespace korva::bench {

void useOffscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runRole(const QStringList& arguments, const Role& measure, const Role& child) {
    try {
        if (child && !arguments.isEmpty() && arguments.first() == QLatin1String("--child"))
            return child(arguments.mid(1));
        return measure(arguments);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the benchmark failed: %s\n", error.what());
        return 1;
    }
}

} // namespace korva::bench
