#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace korva::host {

//! korva-host's command line, checked as a whole before anything opens: every option known, every
//! number a whole number in its range, no stray arguments, no option that the others make
//! meaningless. A refused command line never starts a session.
struct HostOptions {
    QString database = QStringLiteral("demo-db"); // stand-in folder
    QString connect;                              // DRIVER:CONNECTION of the Oracle server, or empty
    int language = 1;                             // 1 Portuguese, 2 Spanish, 3 English
    int company = 1;
    QString user = QStringLiteral("KORVA");
    bool modal = false;
    QString screenshot; // PNG file, or empty
    int screenshotDelayMs = 800;
    QString module; // the module library, or empty for the one beside the host
    QString automation;
    bool help = false;

    static constexpr int maximumScreenshotDelayMs = 600000;

    //! The options of arguments (the program's name first, as QCoreApplication::arguments()), or
    //! the reason they are refused in error.
    static std::optional<HostOptions> parse(const QStringList& arguments, QString& error);
    //! The usage text that --help prints.
    static QString usage();
};

} // namespace korva::host
