/*
 * Works out the next enabled states from the current ones, so a hidden button keeps its old value
 * and the new button follows the insert right alone.
 */
#include "ButtonRules.h"

namespace korva::framework {

ButtonRules::Buttons ButtonRules::apply(const Buttons& current, const Hidden& hidden,
                                        const UserRights& rights, bool hasRows) {
    Buttons result = current;
    result.novo = !rights.NO_Insert;
    if (!hidden.altera)
        result.altera = hasRows;
    if (!hidden.print)
        result.print = hasRows;
    if (!hidden.exclui)
        result.exclui = hasRows && !rights.NO_Delete;
    return result;
}

} // namespace korva::framework
