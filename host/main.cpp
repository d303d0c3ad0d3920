// korva-host: stands in for the suite. It opens the session on a stand-in database, leaves the
// session parameters for the module, loads the module and calls its three entry points.

#include "ModuleLibrary.h"
#include "SessionParameters.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "server/StandInServer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

// Saves the window the module shows on top (a modal one first), then closes it (for smoke checks).
void scheduleScreenshot(const QString& file, int delayMs) {
    QTimer::singleShot(delayMs, [file] {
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
            QApplication::exit(3);
            return;
        }
        if (!shown->grab().save(file))
            std::fprintf(stderr, "korva-host: cannot write %s\n", qPrintable(file));
        shown->close();
        QApplication::quit();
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
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("The session's company."),
                                     QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("The session's user."),
                                  QStringLiteral("NAME"), QStringLiteral("KORVA"));
    const QCommandLineOption modal(QStringLiteral("modal"),
                                   QStringLiteral("Open the costing window modally."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the costing window as a PNG and exit."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption screenshotDelay(QStringLiteral("screenshot-delay"),
                                             QStringLiteral("Milliseconds before the screenshot is taken."),
                                             QStringLiteral("MS"), QStringLiteral("800"));
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("The module library."),
                                    QStringLiteral("PATH"));
    parser.addOptions({database, language, company, user, modal, screenshot, screenshotDelay, module});
    parser.process(app);

    try {
        const QString dir = parser.value(database);
        // Connections of the module's own (never made in normal use) open on the same folder.
        korva::db::Database::setConnectionFactory([dir, name = parser.value(user)](const QStringList&) {
            return korva::server::openSession(dir, {name.toUpper(), {}});
        });
        const auto session = korva::server::openSession(dir, {parser.value(user).toUpper(), {}});
        korva::host::setSessionCompany(*session, parser.value(company).toDouble());
        korva::host::writeSessionParameters(*session,
                                            {{QStringLiteral("LANGUAGE"), parser.value(language)},
                                             {QStringLiteral("DEFAULT COMPANY"), parser.value(company)},
                                             {QStringLiteral("USER NAME"), parser.value(user)}});
        korva::host::ModuleLibrary library(parser.isSet(module) ? parser.value(module)
                                                                : korva::host::ModuleLibrary::defaultPath());
        library.dbSync(session.get());
        if (parser.isSet(screenshot))
            scheduleScreenshot(parser.value(screenshot), parser.value(screenshotDelay).toInt());
        library.exApuracaoCusteio(parser.isSet(modal));
        int result = 0;
        if (!parser.isSet(modal))
            result = QApplication::exec();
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
