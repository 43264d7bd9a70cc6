#pragma once
// Draw lists: what the UI paints this frame, as plain vertex, index and command arrays that one small GL
// pass consumes. One list per layer of the draw order, bottom layer first. Building them needs no GL.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/font.h"
#include "engine/ui/tree.h"

namespace engine::ui {

// How the fragment stage treats a vertex's primitive.
enum class PrimitiveKind : std::uint8_t {
    Box = 0,    // rounded rectangle with a border, shaped by a signed distance in the shader
    Image = 1,  // texture times colour
    Glyph = 2,  // coverage from the glyph atlas times colour
};

struct UiVertex {
    glm::vec2 position{0.0f};  // logical pixels, window coordinates
    glm::vec2 uv{0.0f};
    glm::vec4 color{0.0f};      // sRGB and straight alpha; the fill for boxes
    glm::vec2 local{0.0f};      // boxes: position relative to the box centre
    glm::vec2 half_size{0.0f};  // boxes: half the box size
    glm::vec4 radii{0.0f};      // boxes: top-left, top-right, bottom-right, bottom-left
    glm::vec4 border{0.0f};     // boxes: left, top, right, bottom widths
    glm::vec4 border_color{0.0f};
    float kind = 0.0f;  // PrimitiveKind as a float, for the vertex attribute
};

enum class TextureKind : std::uint8_t { None, Glyphs, Image };

struct DrawCommand {
    Rect clip;  // logical pixels
    TextureKind texture_kind = TextureKind::None;
    std::uint64_t texture = 0;  // the image id for TextureKind::Image
    std::uint32_t index_offset = 0;
    std::uint32_t index_count = 0;
};

struct DrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
};

struct DrawData {
    std::vector<DrawList> layers;
    glm::vec2 viewport{0.0f};
    float scale_factor = 1.0f;
    std::uint64_t paint_revision = 0;  // of the tree it was built from
};

// Paints the laid-out tree. `font` may be null when the tree has no text.
void build_draw_data(const UiTree& tree, Font* font, DrawData& out);

}  // namespace engine::ui
