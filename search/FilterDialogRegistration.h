#pragma once

namespace korva::search {

//! Makes the record lists' "&Filtro" open the filter builder TF_FiltroGlobal2: the framework below
//! cannot name it, so the module registers it once when it loads.
void registerFilterDialog();
//! Takes the registration back; the record lists then tell the user that no filter is available.
void unregisterFilterDialog();

} // namespace korva::search
