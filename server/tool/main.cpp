/*
 * Connects the korva-db command line to the standard streams and returns its exit code to the
 * shell.
 */
#include "DbTool.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    korva::server::DbTool tool(out, err);
    return tool.run(QCoreApplication::arguments().mid(1));
}
