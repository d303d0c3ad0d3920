#pragma once

#include "platform/db/Dialect.h"

#include <QString>
#include <vector>

namespace korva::server {

//! One statement as `korva-db statements` prints it.
struct ListedStatement {
    QString name;
    QString text;
};

//! The module's statements in one dialect. The tool knows nothing of the module: this function is
//! defined beside the module's statement catalogue (module/DbToolStatements.cpp), which the module's
//! folder adds to the korva-db target together with the catalogue's library.
std::vector<ListedStatement> moduleStatements(db::Dialect dialect);

} // namespace korva::server
