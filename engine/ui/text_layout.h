#pragma once
// Breaks text into lines (explicit "\n" and word wrap within a width) and places its glyphs. Positions
// and sizes are logical pixels; glyphs are rasterised at font size times the scale factor.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/font.h"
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

// Lines are aligned within `max_width` when it is finite, else within the widest line.
TextBlock layout_text(Font& font, std::string_view text, float font_size, float max_width,
                      TextJustify justify = TextJustify::Left, float scale_factor = 1.0f);

glm::vec2 measure_text(Font& font, std::string_view text, float font_size, float max_width,
                       float scale_factor = 1.0f);

}  // namespace engine::ui
