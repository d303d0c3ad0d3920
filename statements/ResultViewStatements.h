#pragma once

#include "platform/db/Statement.h"

namespace korva::costing {

//! The statements of the period editor's result views and of the movement drill-down, in the
//! Oracle text and the stand-in's SQLite text side by side. Every result statement takes the
//! period (:ID_APURACAO_CUSTO) and the branch filter (:CODIGO_EMPRESA, 0 for every company).

//! The branches of a company (:CODIGO_EMPRESA): "<Matriz>" first, then its associated companies
//! and its ordinary branches among the permitted companies, by name.
extern const db::Statement BranchList;
//! Direct and indirect cost per cost object and group description, with every ancestor of a
//! cost object with costs; each movement is counted once, by its own cost object.
extern const db::Statement CostByCostObject;
//! What each apportionment group received, apportioned and transferred, in calculation order.
extern const db::Statement ApportionmentGroups;
//! Direct and indirect cost per cost object outside the groups, with the ancestors.
extern const db::Statement DepartmentalCost;
//! Planned against actual production days and costs per production line.
extern const db::Statement ProductionLines;
//! The movements of one group (:ID_GRUPO_RATEIO) or of one cost object outside the groups
//! (:CODIGO_OBJETO_CUSTO); the filter not used is 0.
extern const db::Statement MovementDrillDown;

} // namespace korva::costing
