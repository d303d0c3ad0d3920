// korva-host: stands in for the suite. It opens the session on a stand-in database (or on the
// suite's Oracle server), leaves the session parameters for the module, loads the module and calls
// its three entry points. It ends when the user has closed the last module window.

#include "AutomationServer.h"
#include "HostLifetime.h"
#include "ModuleLibrary.h"
#include "SessionParameters.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/ServerConnection.h"
#include "server/StandInServer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace {

using korva::host::HostLifetime;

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
    const bool saved = shown->grab().save(file);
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

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korva-host"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korva"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Opens the departmental costing module on a database."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Stand-in database folder."),
                                      QStringLiteral("DIR"), QStringLiteral("demo-db"));
    const QCommandLineOption connect(
        QStringLiteral("connect"),
        QStringLiteral(
            "The suite's Oracle server instead of a stand-in: QOCI:CONNECTION or QODBC:CONNECTION. "
            "The user and password come from KORVA_DB_USER and KORVA_DB_PASSWORD."),
        QStringLiteral("DRIVER:CONNECTION"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("The session's company."),
                                     QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("The session's user (stand-in)."),
                                  QStringLiteral("NAME"), QStringLiteral("KORVA"));
    const QCommandLineOption modal(QStringLiteral("modal"),
                                   QStringLiteral("Open the costing window modally."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the costing window as a PNG and exit."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption screenshotDelay(
        QStringLiteral("screenshot-delay"),
        QStringLiteral("Milliseconds from the first window's showing to the screenshot."),
        QStringLiteral("MS"), QStringLiteral("800"));
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("The module library."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption automation(
        QStringLiteral("automation"),
        QStringLiteral("Take line commands on the local socket NAME (for tests; same user only)."),
        QStringLiteral("NAME"));
    parser.addOptions(
        {database, connect, language, company, user, modal, screenshot, screenshotDelay, module, automation});
    parser.process(app);

    HostLifetime lifetime;
    try {
        korva::host::AutomationServer automationServer;
        if (parser.isSet(automation))
            automationServer.listen(parser.value(automation));

        std::unique_ptr<korva::db::Connection> session;
        QString sessionUser = parser.value(user);
        if (parser.isSet(connect)) {
            const auto address = korva::db::ServerConnection::Address::parse(parser.value(connect));
            const auto credentials = korva::db::ServerConnection::Credentials::fromEnvironment();
            session = korva::db::ServerConnection::open(address, credentials);
            sessionUser = credentials.user;
            // Connections of the module's own (never made in normal use) open on the same server.
            korva::db::Database::setConnectionFactory([address, credentials](const QStringList&) {
                return korva::db::ServerConnection::open(address, credentials);
            });
        } else {
            const QString dir = parser.value(database);
            korva::db::Database::setConnectionFactory([dir, name = sessionUser](const QStringList&) {
                return korva::server::openSession(dir, {name.toUpper(), {}});
            });
            session = korva::server::openSession(dir, {sessionUser.toUpper(), {}});
        }
        korva::host::setSessionCompany(*session, parser.value(company).toDouble());
        korva::host::writeSessionParameters(*session,
                                            {{QStringLiteral("LANGUAGE"), parser.value(language)},
                                             {QStringLiteral("DEFAULT COMPANY"), parser.value(company)},
                                             {QStringLiteral("USER NAME"), sessionUser}});
        korva::host::ModuleLibrary library(parser.isSet(module) ? parser.value(module)
                                                                : korva::host::ModuleLibrary::defaultPath());
        library.dbSync(session.get());
        if (parser.isSet(screenshot))
            scheduleScreenshot(parser.value(screenshot), parser.value(screenshotDelay).toInt(), lifetime);
        library.exApuracaoCusteio(parser.isSet(modal));
        int result = lifetime.exitCode();
        if (!parser.isSet(modal)) {
            lifetime.windowsOpened();
            result = lifetime.exec();
        }
        library.libExit();
        return result;
    } catch (const korva::db::DatabaseError& error) {
        std::fprintf(stderr, "korva-host: %s\n", qPrintable(error.message()));
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korva-host: %s\n", error.what());
        return 2;
    }
}
