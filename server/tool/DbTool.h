#pragma once

#include <QStringList>
#include <QTextStream>

namespace korva::server {

//! The korva-db command line: create, show, check and run on stand-in databases, and the list of
//! the module's statements. Output goes to out,
//! errors and usage to err; run() returns the process's exit code.
class DbTool {
public:
    enum ExitCode {
        Success = 0,
        ServerError = 1, // also: check could not read a file (locked, unreadable)
        UsageError = 2,
        Damaged = 3 // check found a damaged, missing or misplaced file
    };

    DbTool(QTextStream& out, QTextStream& err);

    //! arguments without the program name.
    int run(const QStringList& arguments);

private:
    int create(const QStringList& arguments);
    int show(const QStringList& arguments);
    int check(const QStringList& arguments);
    int runRoutine(const QStringList& arguments);
    int statements(const QStringList& arguments);
    int usage(const QString& problem);

    QTextStream& m_out;
    QTextStream& m_err;
    QString m_folder; // the stand-in folder the command opened, once it has one
};

} // namespace korva::server
