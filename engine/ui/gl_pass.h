#pragma once
// The GL pass that paints the UI's draw lists over the current framebuffer: one program, one instance
// buffer of quads kept between frames, a scissor per command, blending in the encoded (sRGB) space the 3D
// passes write.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/quad_upload.h"

namespace engine::ui {

struct UiTexture {
    std::uint32_t gl_name = 0;
    bool srgb = true;     // sampled values are linear and get encoded again
    bool flip_y = false;  // rows stored bottom up (a camera's render target): shown the right way up
};

// Turns an image id of the draw lists into a GL texture; none skips the image.
using UiTextureResolver = std::function<std::optional<UiTexture>(std::uint64_t id)>;

// What the last draw_ui sent to the GPU.
struct UiDrawStats {
    std::uint32_t uploads = 0;  // buffer writes of quads
    std::size_t upload_bytes = 0;
    std::uint32_t draw_calls = 0;
};

// The pass's GL objects, freed with it: the GL context must still be current then.
struct UiGlObjects {
    std::uint32_t program = 0;
    std::uint32_t vao = 0, quad_buffer = 0;
    std::uint32_t glyph_texture = 0, missing_texture = 0;

    UiGlObjects() = default;
    UiGlObjects(UiGlObjects&& other) noexcept;
    UiGlObjects& operator=(UiGlObjects&& other) noexcept;
    ~UiGlObjects();
};

struct UiGlPass {
    UiGlObjects gl;
    std::uint64_t glyph_revision = UINT64_MAX;
    glm::ivec2 glyph_size{0};
    std::int32_t u_viewport = -1, u_texture = -1, u_encode = -1, u_flip_y = -1;
    QuadMirror mirror;  // what the quad buffer holds
    UiDrawStats stats;
};

// Needs a current GL 3.3 core context. False with the compiler's message on failure.
bool init_ui_gl_pass(UiGlPass& pass, std::string& error);

// Paints into `framebuffer` (0: the window's) of `framebuffer_size` physical pixels, uploading only the
// quads that changed since the last call. Leaves depth test, culling, blending and the scissor as it
// found them.
void draw_ui(UiGlPass& pass, const DrawData& data, const GlyphAtlas* glyphs, std::uint32_t framebuffer,
             glm::uvec2 framebuffer_size, const UiTextureResolver& resolve);

}  // namespace engine::ui
