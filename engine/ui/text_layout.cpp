#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "utf8/utf8.h"

namespace engine::ui {

namespace {

struct Line {
    std::size_t begin = 0, end = 0;
    float width = 0.0f;  // physical pixels
};

// The text broken into lines, with each character's glyph looked up once (the font's glyph map keeps
// its entries in place, so the pointers stay valid).
struct Shaped {
    std::u32string cps;
    std::vector<const Glyph*> glyphs;
    std::vector<Line> lines;
    LineMetrics metrics;
    float widest = 0.0f;
};

// Greedy breaking: a line ends before the character that would cross the wrap width, at the last space
// of the line when there is one (the space itself is dropped), else in the middle of the word.
void break_lines(Shaped& s, float wrap) {
    auto width_of = [&](std::size_t from, std::size_t to) {
        float w = 0.0f;
        for (std::size_t k = from; k < to; ++k) w += s.glyphs[k]->advance;
        return w;
    };
    std::size_t paragraph = 0;
    while (paragraph <= s.cps.size()) {
        std::size_t stop = s.cps.find(U'\n', paragraph);
        if (stop == std::u32string::npos) stop = s.cps.size();
        std::size_t begin = paragraph;
        std::size_t last_space = std::u32string::npos;
        float width = 0.0f;
        for (std::size_t i = paragraph; i < stop; ++i) {
            const float adv = s.glyphs[i]->advance;
            if (s.cps[i] == U' ') {
                last_space = i;
            } else if (width + adv > wrap && i > begin) {
                const std::size_t cut = last_space != std::u32string::npos ? last_space : i;
                s.lines.push_back({begin, cut, width_of(begin, cut)});
                begin = cut == i ? i : cut + 1;
                last_space = std::u32string::npos;
                width = width_of(begin, i);
            }
            width += adv;
        }
        s.lines.push_back({begin, stop, width});
        paragraph = stop + 1;
    }
    for (const Line& line : s.lines) s.widest = std::max(s.widest, line.width);
}

Shaped shape(Font& font, std::string_view text, float pixel_size, float wrap) {
    Shaped s;
    s.metrics = line_metrics(font, pixel_size);
    s.cps = utf8::decode(text);
    s.glyphs.reserve(s.cps.size());
    for (char32_t c : s.cps) s.glyphs.push_back(&glyph(font, c, pixel_size));
    break_lines(s, wrap);
    return s;
}

glm::vec2 block_size(const Shaped& s, float scale_factor) {
    return glm::vec2(std::ceil(s.widest), s.metrics.line_height * static_cast<float>(s.lines.size())) /
           scale_factor;
}

}  // namespace

TextBlock layout_text(Font& font, std::string_view text, float font_size, float max_width,
                      TextJustify justify, float scale_factor) {
    TextBlock block;
    if (text.empty()) return block;
    const Shaped s = shape(font, text, font_size * scale_factor, max_width * scale_factor);
    const float align_width = std::isfinite(max_width) ? max_width * scale_factor : s.widest;
    for (std::size_t l = 0; l < s.lines.size(); ++l) {
        const Line& line = s.lines[l];
        float pen = 0.0f;
        if (justify == TextJustify::Center) pen = std::round((align_width - line.width) / 2.0f);
        if (justify == TextJustify::Right) pen = std::round(align_width - line.width);
        const float baseline = static_cast<float>(l) * s.metrics.line_height + s.metrics.ascender;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = *s.glyphs[i];
            if (g.size.x > 0 || g.fallback) {
                PlacedGlyph p;
                p.position = glm::vec2(std::round(pen) + static_cast<float>(g.bearing.x),
                                       baseline - static_cast<float>(g.bearing.y)) /
                             scale_factor;
                p.size = glm::vec2(g.size) / scale_factor;
                p.atlas_origin = g.atlas_origin;
                p.atlas_size = g.size;
                p.code_point = s.cps[i];
                p.fallback = g.fallback;
                block.glyphs.push_back(p);
            }
            pen += g.advance;
        }
    }
    block.lines = static_cast<int>(s.lines.size());
    block.size = block_size(s, scale_factor);
    return block;
}

glm::vec2 measure_text(Font& font, std::string_view text, float font_size, float max_width,
                       float scale_factor) {
    if (text.empty()) return glm::vec2(0.0f);
    return block_size(shape(font, text, font_size * scale_factor, max_width * scale_factor), scale_factor);
}

}  // namespace engine::ui
