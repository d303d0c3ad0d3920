#pragma once

#include "DatabaseFolder.h"
#include "StandInServer.h"

#include <QStringList>

namespace korva::server {

//! Builds a new stand-in database in a folder: the schema files, the server's catalogue (marker,
//! error texts, sequences, role), and the chosen data set. It refuses a folder that holds anything
//! and, when it fails half-way, removes what it made, so that a folder is either a complete
//! database or left as it was.
class DatabaseCreator {
public:
    explicit DatabaseCreator(const QString& dir);

    void create(const CreateOptions& options);

private:
    void claimFolder();
    void createSchemaFiles();
    void fillMainFile(const CreateOptions& options);
    void runCosting(const CreateOptions& options) const;
    void removeWhatWasMade() const;

    DatabaseFolder m_folder;
    bool m_madeFolder = false;
    QStringList m_madeFiles;
};

} // namespace korva::server
