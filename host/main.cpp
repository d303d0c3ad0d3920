// korva-host: stands in for the suite. It opens the session on a stand-in database (or on the
// suite's Oracle server), leaves the session parameters for the module, loads the module and calls
// its three entry points. It ends when the user has closed the last module window.

#include "AutomationChannel.h"
#include "HostLifetime.h"
#include "HostOptions.h"
#include "ModuleLibrary.h"
#include "SessionParameters.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/ServerConnection.h"
#include "server/DatabaseFolder.h"
#include "server/FaultDiagnosis.h"
#include "server/StandInServer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QImageWriter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

using korva::host::HostLifetime;

// Writes a screenshot as PNG with zlib's fastest level: Qt maps a PNG's quality of 80 to level 1.
// The picture is the same and the file about a tenth larger; encoding it is the largest single step
// of a start that ends with a screenshot, and the default level takes about a third longer.
bool savePng(const QPixmap& picture, const QString& file) {
    constexpr int fastestCompression = 80;
    QImageWriter writer(file, "png");
    writer.setQuality(fastestCompression);
    return writer.write(picture.toImage());
}

// Saves the window the module shows on top (a modal one first), closes it and ends the host.
void takeScreenshot(const QString& file, HostLifetime& lifetime) {
    QWidget* shown = QApplication::activeModalWidget();
    if (!shown) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName().startsWith(QLatin1String("F_"))) {
                shown = w;
                break;
            }
        }
    }
    if (!shown) {
        std::fprintf(stderr, "korva-host: no window to capture\n");
        lifetime.requestExit(3);
        return;
    }
    const bool saved = savePng(shown->grab(), file);
    if (!saved)
        std::fprintf(stderr, "korva-host: cannot write %s\n", qPrintable(file));
    // The exit is asked first, so that the closing (which may end the host too) keeps its code.
    lifetime.requestExit(saved ? 0 : 3);
    shown->close();
}

// The screenshot waits for the module's first window, then for the delay; the host's exit does not
// depend on when that happens.
void scheduleScreenshot(const QString& file, int delayMs, HostLifetime& lifetime) {
    QObject::connect(&lifetime, &HostLifetime::firstWindowShown, &lifetime, [file, delayMs, &lifetime] {
        QTimer::singleShot(delayMs, &lifetime, [file, &lifetime] { takeScreenshot(file, lifetime); });
    });
}

// The quick check of the large files waits until the first window is up and the event loop has
// nothing else to do (it is about to wait for input), so that it never competes with the way to the
// first window or with what the user asked for meanwhile; a write that needs its verdict starts it
// sooner. context ends the wait with the session.
void startVerificationWhenIdle(korva::db::Connection& session, HostLifetime& lifetime, QObject& context) {
    QObject::connect(&lifetime, &HostLifetime::firstWindowShown, &context, [&session, &context] {
        QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &context,
            [&session] {
                try {
                    korva::server::startVerification(session);
                } catch (const std::exception& error) {
                    // Harmless: the first write starts the check.
                    std::fprintf(stderr, "korva-host: the check of the files waits for a write: %s\n",
                                 error.what());
                }
            },
            Qt::SingleShotConnection);
    });
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korva-host"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korva"));

    QString refusal;
    const std::optional<korva::host::HostOptions> options =
        korva::host::HostOptions::parse(QCoreApplication::arguments(), refusal);
    if (!options) {
        std::fprintf(stderr, "korva-host: %s\n%s", qPrintable(refusal),
                     qPrintable(korva::host::HostOptions::usage()));
        return 1;
    }
    if (options->help) {
        std::fputs(qPrintable(korva::host::HostOptions::usage()), stdout);
        return 0;
    }

    HostLifetime lifetime;
    QString standInFolder; // set once the host opens a stand-in database
    try {
        std::optional<korva::host::AutomationChannel> automation;
        if (!options->automation.isEmpty())
            automation.emplace(options->automation);

        std::unique_ptr<korva::db::Connection> session;
        QString sessionUser = options->user;
        if (!options->connect.isEmpty()) {
            const auto address = korva::db::ServerConnection::Address::parse(options->connect);
            const auto credentials = korva::db::ServerConnection::Credentials::fromEnvironment();
            session = korva::db::ServerConnection::open(address, credentials);
            sessionUser = credentials.user;
            // Connections of the module's own (never made in normal use) open on the same server.
            korva::db::Database::setConnectionFactory([address, credentials](const QStringList&) {
                return korva::db::ServerConnection::open(address, credentials);
            });
        } else {
            const QString dir = options->database;
            standInFolder = dir;
            korva::db::Database::setConnectionFactory([dir, name = sessionUser](const QStringList&) {
                return korva::server::openSession(dir, {name.toUpper(), {}});
            });
            // The large files are checked once the first window is up; nothing is written into
            // them until they have passed.
            korva::server::SessionOptions sessionOptions;
            sessionOptions.user = sessionUser.toUpper();
            sessionOptions.verification = korva::server::DatabaseFolder::Verification::InBackground;
            sessionOptions.verificationWaitsForStart = true;
            session = korva::server::openSession(dir, sessionOptions);
        }
        // Declared after the session, so that it goes first and no start comes after the session.
        QObject verificationStart;
        korva::host::setSessionCompany(*session, options->company);
        korva::host::writeSessionParameters(
            *session, {{QStringLiteral("LANGUAGE"), QString::number(options->language)},
                       {QStringLiteral("DEFAULT COMPANY"), QString::number(options->company)},
                       {QStringLiteral("USER NAME"), sessionUser}});
        korva::host::ModuleLibrary library(
            options->module.isEmpty() ? korva::host::ModuleLibrary::defaultPath() : options->module);
        library.dbSync(session.get());
        if (!options->screenshot.isEmpty())
            scheduleScreenshot(options->screenshot, options->screenshotDelayMs, lifetime);
        if (!standInFolder.isEmpty())
            startVerificationWhenIdle(*session, lifetime, verificationStart);
        library.exApuracaoCusteio(options->modal);
        int result = lifetime.exitCode();
        if (!options->modal) {
            lifetime.windowsOpened();
            result = lifetime.exec();
        }
        library.libExit();
        return result;
    } catch (const korva::db::DatabaseError& error) {
        // SQLite names no file in "database disk image is malformed" or "database is locked".
        const QString message = standInFolder.isEmpty()
                                    ? error.message()
                                    : korva::server::FaultDiagnosis::explain(
                                          korva::server::DatabaseFolder(standInFolder), error.message());
        std::fprintf(stderr, "korva-host: %s\n", qPrintable(message));
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korva-host: %s\n", error.what());
        return 2;
    }
}
