#pragma once

namespace korva {

//! What closing a window does, as a closing handler decides it: None keeps the window open.
enum class CloseAction { None, Hide, Free, Minimize };

} // namespace korva
