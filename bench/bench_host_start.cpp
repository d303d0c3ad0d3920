// korva-host's start as a user meets it: the whole process, from exec to exit, opening the costing
// list on a stand-in folder and saving it as a PNG at once (--screenshot-delay 0), against a
// program that shows an empty QMainWindow of the same size, saves it and quits. The two run in
// pairs, one after the other, so that both meet the same load of a busy machine; each side's wall
// time is measured around its process, its processor time and peak resident set come from wait4().
// Prints the medians and the ratio with its goal.
//
//   bench_host_start DIR [PAIRS]      DIR: a stand-in folder (korva-db create DIR --data demo)

#include "BenchMain.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr double goal = 1.5;

struct Run {
    double ms = 0;
    double cpuMs = 0; // user and system time of the process and the threads it waited for
    long peakKb = 0;
};

double msOf(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

//! Runs program with arguments to its end; its wall time and its own peak resident set.
Run runProcess(const QString& program, const QStringList& arguments) {
    std::vector<std::string> texts{program.toStdString()};
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    if (posix_spawn(&child, argv.front(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv.front());
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv.front(), status);
        std::exit(1);
    }
    return {static_cast<double>(timer.nsecsElapsed()) / 1e6, msOf(usage.ru_utime) + msOf(usage.ru_stime),
            usage.ru_maxrss};
}

//! The pairs of starts and their medians.
int compare(const QStringList& arguments) {
    if (arguments.isEmpty() || arguments.size() > 2) {
        std::fprintf(stderr, "usage: bench_host_start DIR [PAIRS]\n");
        return 2;
    }
    const QString dir = arguments.at(0);
    const int pairs = arguments.size() == 2 ? arguments.at(1).toInt() : 15;
    if (pairs < 1) {
        std::fprintf(stderr, "PAIRS must be a whole number from 1\n");
        return 2;
    }
    const QDir binaries(QCoreApplication::applicationDirPath());
    const QString host = binaries.filePath(QStringLiteral("korva-host"));
    const QString empty = binaries.filePath(QStringLiteral("bench_empty_window"));
    QTemporaryDir shots;
    const QString hostShot = shots.filePath(QStringLiteral("host.png"));
    const QString emptyShot = shots.filePath(QStringLiteral("empty.png"));

    // One unmeasured pair first: the page cache then holds both programs and the folder.
    runProcess(host, {QStringLiteral("--database"), dir, QStringLiteral("--screenshot"), hostShot,
                      QStringLiteral("--screenshot-delay"), QStringLiteral("0")});
    runProcess(empty, {emptyShot});

    std::vector<double> hostMs, emptyMs, hostKb, emptyKb, ratios, cpuRatios;
    for (int pair = 0; pair < pairs; ++pair) {
        const Run ours =
            runProcess(host, {QStringLiteral("--database"), dir, QStringLiteral("--screenshot"), hostShot,
                              QStringLiteral("--screenshot-delay"), QStringLiteral("0")});
        const Run peer = runProcess(empty, {emptyShot});
        hostMs.push_back(ours.ms);
        emptyMs.push_back(peer.ms);
        hostKb.push_back(static_cast<double>(ours.peakKb));
        emptyKb.push_back(static_cast<double>(peer.peakKb));
        ratios.push_back(ours.ms / peer.ms);
        cpuRatios.push_back(ours.cpuMs / peer.cpuMs);
    }
    if (!QFileInfo(hostShot).size() || !QFileInfo(emptyShot).size()) {
        std::fprintf(stderr, "a side saved no picture\n");
        return 1;
    }
    std::printf("korva-host start, whole process (%d pairs, medians)\n", pairs);
    std::printf("  korva-host --screenshot-delay 0 : %7.1f ms  %6.0f KB peak\n", korva::bench::median(hostMs),
                korva::bench::median(hostKb));
    std::printf("  empty QMainWindow, grabbed      : %7.1f ms  %6.0f KB peak\n",
                korva::bench::median(emptyMs), korva::bench::median(emptyKb));
    const double pairRatio = korva::bench::median(ratios);
    std::printf(
        "ratio (ours / peer): time %.2fx (median of the pairs' ratios; goal <= %.1fx: %s), memory %.2fx\n",
        pairRatio, goal, pairRatio <= goal ? "met" : "NOT met",
        korva::bench::median(hostKb) / korva::bench::median(emptyKb));
    // On a busy machine the wall time of both sides waits for the processor; their processor time
    // shows the work each does.
    std::printf("processor time (ours / peer): %.2fx (median of the pairs' ratios)\n",
                korva::bench::median(cpuRatios));
    std::printf("korva-host start / empty window, whole process: %.2fx (goal <= %.1f)\n", pairRatio, goal);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return korva::bench::benchmarkMain<QCoreApplication>(argc, argv, compare);
}
