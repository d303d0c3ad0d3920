#include "CaptionedParts.h"

namespace korva::ui {

// Defined here so that the interface's type information lives in one library only: the language
// table finds the grids' parts across the libraries' boundary.
CaptionedParts::~CaptionedParts() = default;

} // namespace korva::ui
