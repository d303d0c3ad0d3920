#pragma once

#include <QStringList>
#include <functional>

//! The main function every benchmark shares, so that each benchmark file holds only what it
//! measures and prints.
//!
//! @code
//! int main(int argc, char** argv) {
//!     return korva::bench::benchmarkMain<QApplication>(argc, argv, compare, measureSide);
//! }
//! @endcode
namespace korva::bench {

//! One role of a benchmark's process, given the command-line arguments after the program's name
//! (after "--child" for a child run); returns the exit code.
using Role = std::function<int(const QStringList& arguments)>;

//! Ends the benchmark with a message on standard error, prefixed with the program's name: figures
//! over half-built data would mean nothing.
[[noreturn]] void fail(const QString& message);

//! Sets the offscreen platform unless QT_QPA_PLATFORM names another: nothing a benchmark shows
//! needs a screen, and the programs it starts inherit the choice.
void useOffscreenUnlessSet();

//! Runs measure(arguments), or child(arguments after "--child") when this process is one side of
//! a comparison started by runSide or childWords. An exception ends the benchmark with its message
//! and exit code 1, since figures after a failure would mean nothing.
int runRole(const QStringList& arguments, const Role& measure, const Role& child);

//! Makes the application object of the benchmark's kind (QCoreApplication, or QApplication for
//! one that drives widgets) and runs the role this process has.
template <class Application>
int benchmarkMain(int argc, char** argv, const Role& measure, const Role& child = {}) {
    useOffscreenUnlessSet();
    const Application application(argc, argv);
    return runRole(Application::arguments().mid(1), measure, child);
}

} // namespace korva::bench
