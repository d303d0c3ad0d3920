#pragma once

#include "platform/db/Statement.h"

namespace korva::framework {

//! The statement of the filter builder's criteria row set, in the Oracle text and the stand-in's
//! SQLite text side by side: five blank text columns (CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2)
//! from the one-row table under a condition never true, so that the dataset opens empty and only
//! holds the criteria appended in memory.
extern const db::Statement FilterCriteria;

} // namespace korva::framework
