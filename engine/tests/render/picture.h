#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace engine::testing {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    int brightness() const { return r + g + b; }
};

// Pixels of one read-back render target, with the projection that made them, to look up where world
// points land.
struct Picture {
    std::vector<std::uint8_t> pixels;
    glm::uvec2 size{0};
    glm::mat4 view_proj{1.0f};

    Rgba at(glm::ivec2 p) const {
        const std::size_t i = (static_cast<std::size_t>(p.y) * size.x + static_cast<std::size_t>(p.x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    Rgba at_world(glm::vec3 w) const {
        const glm::vec4 clip = view_proj * glm::vec4(w, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return at({static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x)),
                   static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(size.y))});
    }
};

// Each colour channel (alpha aside) within `tolerance` of the wanted value.
inline void expect_near(Rgba got, Rgba want, int tolerance, std::string_view what) {
    EXPECT_LE(std::abs(got.r - want.r), tolerance) << what << ": r " << got.r << " vs " << want.r;
    EXPECT_LE(std::abs(got.g - want.g), tolerance) << what << ": g " << got.g << " vs " << want.g;
    EXPECT_LE(std::abs(got.b - want.b), tolerance) << what << ": b " << got.b << " vs " << want.b;
}

// Draws `frame` (its first camera renders into `target`, a square render target of `size` texels) and
// reads the target back.
inline Picture draw_picture(Renderer& renderer, const RenderFrame& frame, GpuTextureHandle target,
                            std::uint32_t size) {
    render_frame(renderer, frame, glm::uvec2(size));
    Picture picture;
    picture.pixels = read_pixels(renderer, target, glm::uvec2(size));
    picture.size = glm::uvec2(size);
    picture.view_proj =
        projection_matrix(frame.cameras.front().projection, 1.0f) * glm::inverse(frame.cameras.front().world);
    return picture;
}

}  // namespace engine::testing
