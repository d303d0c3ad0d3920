#pragma once

#include "platform/db/Statement.h"

namespace korva::costing {

//! What each apportionment group passed on in a period (:ID_APURACAO_CUSTO) for the branch filter
//! (:CODIGO_EMPRESA, 0 for every company): one row per transferring group and receiver, the
//! receiver being the group the receiving cost object belongs to or, outside every group, the cost
//! object itself. The transferring group of a received amount is the group of the transfer out of
//! its cost object of origin on the same company and ledger account, as the costing run wrote it,
//! so that the amounts sum to the apportionment view's "Transferido" and "Rateios".
extern const db::Statement ApportionmentFlowBands;

} // namespace korva::costing
