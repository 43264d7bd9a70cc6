#pragma once
// Breaks text into lines (explicit "\n" and word wrap within a width) and places its glyphs. Positions
// and sizes are logical pixels; glyphs are rasterised at font size times the scale factor.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/font.h"
#include "engine/ui/layout.h"
#include "engine/ui/shaped_text.h"
#include "engine/ui/tree.h"

namespace engine::ui {

struct PlacedGlyph {
    glm::vec2 position{0.0f};    // top-left of the bitmap relative to the text block's origin
    glm::vec2 size{0.0f};        // bitmap size in logical pixels
    glm::ivec2 atlas_origin{0};  // bitmap rectangle in the atlas, in atlas pixels
    glm::ivec2 atlas_size{0};
    char32_t code_point = 0;
    bool fallback = false;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0.0f};  // widest line by number of lines times the line height
    int lines = 0;
};

// Decodes the text and looks its glyphs up, unless `shaped` already holds them for this font and size
// (it must be reset when the text changes). Gives back `shaped`.
const ShapedText& shape_text(Font& font, std::string_view text, float font_size, float scale_factor,
                             ShapedText& shaped);
// Breaks shaped text into lines and places its glyphs into `block` (cleared first, its storage kept).
// Lines are aligned within `max_width` when it is finite, else within the widest line.
void layout_shaped(const ShapedText& shaped, float max_width, TextJustify justify, float scale_factor,
                   TextBlock& block);
glm::vec2 measure_shaped(const ShapedText& shaped, float max_width, float scale_factor);

// The same for text shaped on the spot.
TextBlock layout_text(Font& font, std::string_view text, float font_size, float max_width,
                      TextJustify justify = TextJustify::Left, float scale_factor = 1.0f);

glm::vec2 measure_text(Font& font, std::string_view text, float font_size, float max_width,
                       float scale_factor = 1.0f);

// The layout's text measurer for `font`: shapes each node's text once into the node's cache.
MeasureText font_measurer(Font& font, float scale_factor = 1.0f);

}  // namespace engine::ui
