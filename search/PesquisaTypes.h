#pragma once

namespace korva {

//! How a lookup dialog opens: the list only, or the list with the search panel.
enum class pgStyle { pgSingle, pgWordSearch };

} // namespace korva
