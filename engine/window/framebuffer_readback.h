#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// RGBA8 pixels of a GL framebuffer (0: the window's back buffer), rows top to bottom.
std::vector<std::uint8_t> read_framebuffer(std::uint32_t framebuffer, glm::uvec2 size);

}  // namespace engine
