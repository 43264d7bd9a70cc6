#pragma once

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>
#include <cstdint>
#include <span>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace client::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Each channel within `tolerance` of the wanted value (rounding differs between drivers).
inline bool colour_near(Rgb got, Rgb want, int tolerance = 2) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

// A picture read back from the screen with the camera that drew it, to look up where world points land.
struct ScreenPicture {
    std::span<const std::uint8_t> rgba;  // rows top to bottom
    glm::uvec2 size{0};
    glm::mat4 view_proj{1.0f};

    // Nothing when the point lies behind the camera or outside the picture.
    std::optional<glm::ivec2> pixel_of(glm::vec3 world) const {
        const glm::vec4 clip = view_proj * glm::vec4(world, 1.0f);
        if (clip.w <= 0.0f) return std::nullopt;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::ivec2 p(static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x)),
                           static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(size.y)));
        if (p.x < 0 || p.y < 0 || p.x >= static_cast<int>(size.x) || p.y >= static_cast<int>(size.y))
            return std::nullopt;
        return p;
    }
    Rgb at(glm::ivec2 p) const {
        const std::size_t i = (static_cast<std::size_t>(p.y) * size.x + static_cast<std::size_t>(p.x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // How many distinct colours the picture holds, up to `enough`.
    std::size_t colours(std::size_t enough = 64) const;
};

inline std::size_t ScreenPicture::colours(std::size_t enough) const {
    std::vector<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < rgba.size() && seen.size() < enough; i += 4 * 97) {
        const std::uint32_t c = rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2];
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
    return seen.size();
}

// Colour classes of the island's ground, by the dominant channels.
inline bool greenish(Rgb c) {
    return c.g > c.r + 15 && c.g > c.b + 15;
}
inline bool bluish(Rgb c) {
    return c.b > c.r + 20 && c.b >= c.g;
}
inline bool brownish(Rgb c) {
    return c.r > c.g && c.g > c.b && c.r > c.b + 20;
}

}  // namespace client::testing
