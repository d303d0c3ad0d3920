#pragma once

#include "platform/db/Statement.h"

#include <QVariant>

namespace korva::framework {

//! The user's rights in a window, as the server states them for the current session. A flag is set
//! exactly when its server function returns 1; a null or any other number grants the action.
struct UserRights {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    bool operator==(const UserRights&) const = default;

    //! The statement that reads the three flags, in both dialects.
    static const db::Statement& statement();
    //! Every right withheld: what a window holds until it has read the rights, and keeps when
    //! reading them fails.
    static UserRights noneGranted() { return {true, true, true}; }
    //! Whether a value of the rights statement withholds its right: it reads as the integer 1.
    static bool withheld(const QVariant& value);
    //! Runs the statement on the database "Data_Base" with a query released before returning.
    static UserRights read();
};

} // namespace korva::framework
