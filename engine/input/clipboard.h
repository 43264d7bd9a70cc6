#pragma once

#include <string>
#include <string_view>

namespace engine {

// Puts `text` on the system clipboard. False with the platform's error text on failure (for example
// when no window system is running).
bool write_clipboard(std::string_view text, std::string& error);

}  // namespace engine
