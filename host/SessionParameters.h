#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace korva::db {
class Connection;
}

namespace korva::host {

//! Writes the parameter rows the module takes over when the host hands it the session: one row per
//! parameter, named "*BDE*" and the parameter's name, numbered in order, all in one statement.
void writeSessionParameters(db::Connection& connection,
                            const std::vector<std::pair<QString, QString>>& parameters);

//! Makes a company the session's current company, as the suite does when the user logs in.
void setSessionCompany(db::Connection& connection, double company);

} // namespace korva::host
