// Part of the korva-db tool (added to its target by this folder): hands it the module's statement
// catalogue, so that the tool under server/ needs no header of the module.
#include "server/tool/StatementListing.h"
#include "statements/StatementCatalogue.h"

namespace korva::server {

std::vector<ListedStatement> moduleStatements(db::Dialect dialect) {
    std::vector<ListedStatement> listed;
    for (const StatementCatalogue::Entry& entry : StatementCatalogue::entries())
        listed.push_back({entry.name, entry.text(dialect)});
    return listed;
}

} // namespace korva::server
