#pragma once

#include "statements/UserRights.h"

namespace korva::framework {

//! The enabling rules of a record list's tool bar, apart from any window: which of the new, change,
//! delete and print buttons are enabled, given the rights, whether the list has a current row and
//! which buttons are hidden (a hidden button keeps its state). Menu items follow their buttons.
class ButtonRules {
public:
    struct Buttons {
        bool novo = true;
        bool altera = true;
        bool exclui = true;
        bool print = true;

        bool operator==(const Buttons&) const = default;
    };
    struct Hidden {
        bool altera = false;
        bool exclui = false;
        bool print = false;
    };

    static Buttons apply(const Buttons& current, const Hidden& hidden, const UserRights& rights,
                         bool hasRows);
};

} // namespace korva::framework
