#pragma once

#include <QStringList>
#include <QTextStream>

namespace korva::server {

//! The korva-db command line: create, show and run on stand-in databases. Output goes to out,
//! errors and usage to err; run() returns the process's exit code.
class DbTool {
public:
    enum ExitCode { Success = 0, ServerError = 1, UsageError = 2 };

    DbTool(QTextStream& out, QTextStream& err);

    //! arguments without the program name.
    int run(const QStringList& arguments);

private:
    int create(const QStringList& arguments);
    int show(const QStringList& arguments);
    int runRoutine(const QStringList& arguments);
    int usage(const QString& problem);

    QTextStream& m_out;
    QTextStream& m_err;
};

} // namespace korva::server
