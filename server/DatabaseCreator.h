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
//! error texts, sequences, role), and the chosen data set. It refuses a folder that holds anything
//! and, when it fails half-way, removes what it made, so that a folder is either a complete
//! database or left as it was.
class DatabaseCreator {
public:
    //! Opens a session on the new database, for the demo's costing run.
    using SessionOpener = std::function<std::unique_ptr<db::Connection>()>;

    explicit DatabaseCreator(const QString& dir);

    void create(const CreateOptions& options, const SessionOpener& openSession);

private:
    void claimFolder();
    void createSchemaFiles();
    void fillMainFile(const CreateOptions& options);
    void runCosting(const CreateOptions& options, const SessionOpener& openSession) const;
    void removeWhatWasMade() const;

    DatabaseFolder m_folder;
    bool m_madeFolder = false;
    QStringList m_madeFiles;
};

} // namespace korva::server
