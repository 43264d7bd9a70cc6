#pragma once
// Draw lists: what the UI paints, as one array of quads and the draw commands over it that one small GL
// pass consumes. Building them needs no GL.
//
// Commands are batched by texture: a part of a node (its box, image or text) joins the earliest command
// with its clip and a texture it can share that no later command overlaps, so painting stays correct
// wherever parts overlap while a panel of icons and labels still needs only a few commands. Boxes sample
// no texture and join any command.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/font.h"
#include "engine/ui/tree.h"

namespace engine::ui {

// How the fragment stage treats a quad.
enum class PrimitiveKind : std::uint8_t {
    Box = 0,    // rounded rectangle with a border, shaped by a signed distance in the shader
    Image = 1,  // texture times colour
    Glyph = 2,  // coverage from the glyph atlas times colour
};

// One rectangle, drawn as one instance.
struct UiQuad {
    glm::vec4 rect{0.0f};            // min x, min y, max x, max y: logical pixels, window coordinates
    glm::vec4 uv{0.0f};              // min, max: 0..1 for images, atlas pixels for glyphs
    std::uint32_t color = 0;         // RGBA8, sRGB and straight alpha; the fill for boxes
    std::uint32_t border_color = 0;  // boxes
    glm::vec4 radii{0.0f};           // boxes: top-left, top-right, bottom-right, bottom-left
    glm::vec4 border{0.0f};          // boxes: left, top, right, bottom widths
    float kind = 0.0f;               // PrimitiveKind as a float, for the vertex attribute
    bool operator==(const UiQuad&) const = default;
};

// A colour as the quads store it.
std::uint32_t pack_color(const Color& c);
Color unpack_color(std::uint32_t packed);

enum class TextureKind : std::uint8_t { None, Glyphs, Image };

struct DrawCommand {
    Rect clip;  // logical pixels
    TextureKind texture_kind = TextureKind::None;
    std::uint64_t texture = 0;  // the image id for TextureKind::Image
    std::uint32_t first = 0;    // quad range
    std::uint32_t count = 0;
};

struct DrawData {
    std::vector<UiQuad> quads;
    std::vector<DrawCommand> commands;  // in painting order
    glm::vec2 viewport{0.0f};
    float scale_factor = 1.0f;
    std::uint64_t paint_revision = 0;  // of the tree it was built from
};

// Paints the laid-out tree. `font` may be null when the tree has no text.
void build_draw_data(UiTree& tree, Font* font, DrawData& out);

}  // namespace engine::ui
