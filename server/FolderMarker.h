#pragma once

#include <QString>

struct sqlite3;

namespace korva::server {

//! What makes a folder a stand-in database: its main file, with a catalogue row naming the format.
//! Opening and the integrity check both ask it, so that the two judge a folder alike.
class FolderMarker {
public:
    //! The file of the stand-in's own catalogue (DUAL, sequences, role, clock offset).
    static QString mainFileName() { return QStringLiteral("main.db"); }
    //! The catalogue row that marks main.db as the stand-in's.
    static QString key() { return QStringLiteral("FORMATO"); }
    static QString value() { return QStringLiteral("KORVA STAND-IN 1"); }

    //! Whether the open database holds the marker row (throws DatabaseError when it cannot be read).
    static bool isIn(sqlite3* db);
};

} // namespace korva::server
