#pragma once

#include <QStringList>
#include <QTextStream>

namespace korva::server {

//! `korva-db check-statements DIR | --connect DRIVER:CONNECTION`: opens a session on a stand-in folder
//! or on the server (credentials from KORVA_DB_USER and KORVA_DB_PASSWORD), has every statement of
//! the catalogue parsed and checked there without running it (StatementCheck) and writes one line
//! per statement: "OK NAME", "REFUSED NAME: the server's message" or "SKIPPED NAME: why".
class StatementCheckCommand {
public:
    enum ExitCode { AllPass = 0, NoSession = 2, Refused = 3 };

    StatementCheckCommand(QTextStream& out, QTextStream& err);

    //! arguments after the command's name; returns the process's exit code (usage errors: 2).
    int run(const QStringList& arguments);

private:
    QTextStream& m_out;
    QTextStream& m_err;
};

} // namespace korva::server
