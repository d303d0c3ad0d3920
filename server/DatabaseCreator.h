#pragma once

#include "CreateOptions.h"
#include "DatabaseFolder.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace korva::db {
class Connection;
}

namespace korva::server {

//! Builds a new stand-in database in a folder: the schema files, the server's catalogue (marker,
//! error texts, sequences, role), and the chosen data set. It refuses a folder that holds anything.
//! The database is built in a hidden folder beside the target (".NAME.creating-XXXXXX") and renamed
//! into place only when complete, so that the target is either a complete database or left as it
//! was, also when the process is killed half-way (the hidden folder is then left over, and removed
//! by hand).
class DatabaseCreator {
public:
    //! Opens a session on the database in the folder given, for the demo's costing run.
    using SessionOpener = std::function<std::unique_ptr<db::Connection>(const QString& dir)>;

    explicit DatabaseCreator(const QString& dir);

    void create(const CreateOptions& options, const SessionOpener& openSession);

private:
    void claimFolder() const;
    static void createSchemaFiles(const DatabaseFolder& folder);
    static void fillMainFile(const DatabaseFolder& folder, const CreateOptions& options);
    static void runCosting(const DatabaseFolder& folder, const CreateOptions& options,
                           const SessionOpener& openSession);
    void moveIntoPlace(const QString& built) const;

    DatabaseFolder m_target;
};

} // namespace korva::server
