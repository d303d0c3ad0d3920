#pragma once

#include "ConnectionSettings.h"

#include <QString>
#include <chrono>

namespace korva::server {

class DatabaseFolder;

//! SQLite says "database disk image is malformed" or "database is locked" without naming the file:
//! a session has six files attached. This finds which file of the folder the error is about and
//! says so, with its schema, in the terms opening uses ("korva_cst.db (schema KORVA_CST) is
//! damaged: ...", "... is locked by another program, which holds its write lock (waited 10000 ms)").
class FaultDiagnosis {
public:
    enum class Kind { Other, Damage, Lock };

    //! What an SQLite error message is about.
    static Kind kindOf(const QString& message);

    //! message with the files it is about named before it; message itself when it is about
    //! neither damage nor a lock. Damage is looked for with SQLite's quick check of every file,
    //! then with the full check; a lock by trying each file's write lock without waiting.
    static QString explain(const DatabaseFolder& folder, const QString& message,
                           std::chrono::milliseconds busyTimeout = ConnectionSettings::defaultBusyTimeout);
};

} // namespace korva::server
