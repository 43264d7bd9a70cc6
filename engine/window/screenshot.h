#pragma once

#include <filesystem>
#include <string>

#include "engine/window/window.h"

namespace engine {

// Saves what was drawn into the window's back buffer this frame (call before present) to `path`;
// the extension picks the format. False with a message on failure.
bool save_screenshot(const Window& window, const std::filesystem::path& path, std::string& error);

}  // namespace engine
