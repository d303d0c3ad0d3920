// A process that stops inside a calculation preview, for the test that kills it there: it opens
// the stand-in folder, previews the period, and inside the preview's transaction, after the
// calculation wrote its results, prints "inside" and waits to be killed.
//
//   korva_preview_crash_child DIR ID_APURACAO_CUSTO
#include "costing/CalculationPreview.h"
#include "platform/db/Connection.h"
#include "server/DatabaseFolder.h"
#include "server/StandInServer.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: korva_preview_crash_child DIR ID_APURACAO_CUSTO\n", stderr);
        return 2;
    }
    try {
        const std::unique_ptr<korva::db::Connection> connection =
            korva::server::openSession(QString::fromLocal8Bit(argv[1]));
        // A small page cache makes the calculation's pages spill into the files before the kill,
        // as a large calculation's would, so that the reopening has a half-written file to put back.
        QSqlQuery pragma(connection->database());
        for (const korva::server::SchemaFile& file : korva::server::DatabaseFolder::schemas())
            pragma.exec(QStringLiteral("PRAGMA %1.cache_size = 4").arg(file.schema));
        korva::costing::CalculationPreview(*connection)
            .run(QString::fromLocal8Bit(argv[2]).toDouble(), [](korva::db::Connection&) {
                std::puts("inside");
                std::fflush(stdout);
                for (;;)
                    pause();
            });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 3; // never reached: the process is killed inside the preview
}
