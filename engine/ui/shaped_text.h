#pragma once
// A text's characters turned into glyphs once for one font at one pixel size. Measuring and drawing break
// it into lines as often as they need without decoding it or looking its glyphs up again.

#include <string>
#include <vector>

#include "engine/ui/font.h"

namespace engine::ui {

struct ShapedText {
    const Font* font = nullptr;  // what it was shaped with; none: not shaped yet
    float pixel_size = 0.0f;
    std::u32string code_points;
    std::vector<const Glyph*> glyphs;  // one per code point; the font keeps its glyphs in place
    LineMetrics metrics;
};

}  // namespace engine::ui
