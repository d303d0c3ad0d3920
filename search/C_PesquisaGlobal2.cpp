#include "C_PesquisaGlobal2.h"

namespace korva {

// The member is written whole in its header; this unit holds the module's shared instance.
QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;

} // namespace korva
