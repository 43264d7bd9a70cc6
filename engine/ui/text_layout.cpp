/*
 * Turns text into wrapped lines and placed glyphs in two stages. Shaping decodes the text and
 * looks up a glyph per character, which the caller keeps in a ShapedText; breaking then runs over
 * those glyphs for whatever width is asked. Measuring and placing share the same breaking and size
 * code, so they agree for equal inputs. Widths, advances and the pen are physical pixels inside;
 * widths arrive in logical pixels and are multiplied by the scale factor, results are divided by
 * it.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "utf8/utf8.h"

namespace engine::ui {

namespace {

struct Line {
    // Half-open indices, valid for code_points and glyphs alike; a newline or the space dropped at
    // a break falls between two lines.
    std::size_t begin = 0, end = 0;
    float width = 0.0f;  // physical pixels
};

struct Lines {
    std::vector<Line> lines;
    float widest = 0.0f;
};

// Greedy breaking: a line ends before the character that would cross the wrap width, at the last space
// of the line when there is one (the space itself is dropped), else in the middle of the word.
void break_lines(const ShapedText& s, float wrap, Lines& out) {
    out.lines.clear();
    out.widest = 0.0f;
    auto width_of = [&](std::size_t from, std::size_t to) {
        float w = 0.0f;
        for (std::size_t k = from; k < to; ++k) w += s.glyphs[k]->advance;
        return w;
    };
    const std::u32string& cps = s.code_points;
    std::size_t paragraph = 0;
    // `<=` lets a trailing newline yield a last empty line: "a\n" gives two lines.
    while (paragraph <= cps.size()) {
        std::size_t stop = cps.find(U'\n', paragraph);
        if (stop == std::u32string::npos) stop = cps.size();
        std::size_t begin = paragraph;
        std::size_t last_space = std::u32string::npos;
        float width = 0.0f;
        for (std::size_t i = paragraph; i < stop; ++i) {
            const float adv = s.glyphs[i]->advance;
            // A space never starts a new line, so it may hang past the wrap width. `i > begin`
            // below keeps at least one character per line, however narrow the wrap.
            if (cps[i] == U' ') {
                last_space = i;
            } else if (width + adv > wrap && i > begin) {
                // With advances of 10 and wrap 50, "aaa bbb" overflows at the second b (50 + 10):
                // the cut is the space at 3, the line is 30 wide, and the next begins at 4 with
                // width 10 before that b is added.
                const std::size_t cut = last_space != std::u32string::npos ? last_space : i;
                out.lines.push_back({begin, cut, width_of(begin, cut)});
                begin = cut == i ? i : cut + 1;
                last_space = std::u32string::npos;
                width = width_of(begin, i);
            }
            width += adv;
        }
        out.lines.push_back({begin, stop, width});
        paragraph = stop + 1;
    }
    for (const Line& line : out.lines) out.widest = std::max(out.widest, line.width);
}

glm::vec2 block_size(const ShapedText& s, const Lines& lines, float scale_factor) {
    // Rounding up keeps a fractional widest line from wrapping when laid out at its measured
    // width: 100.3 at scale 2 gives 50.5, which is 101 physical pixels again.
    return glm::vec2(std::ceil(lines.widest),
                     s.metrics.line_height * static_cast<float>(lines.lines.size())) /
           scale_factor;
}

}  // namespace

const ShapedText& shape_text(Font& font, std::string_view text, float font_size, float scale_factor,
                             ShapedText& shaped) {
    const float pixel_size = font_size * scale_factor;
    // The text itself is not compared, so a stale cache would be returned for a changed string.
    if (shaped.font == &font && shaped.pixel_size == pixel_size) return shaped;
    shaped.font = &font;
    shaped.pixel_size = pixel_size;
    shaped.metrics = line_metrics(font, pixel_size);
    shaped.code_points = utf8::decode(text);
    shaped.glyphs.clear();
    shaped.glyphs.reserve(shaped.code_points.size());
    for (char32_t c : shaped.code_points) shaped.glyphs.push_back(&glyph(font, c, pixel_size));
    return shaped;
}

void layout_shaped(const ShapedText& s, float max_width, TextJustify justify, float scale_factor,
                   TextBlock& block) {
    block.glyphs.clear();
    block.lines = 0;
    block.size = glm::vec2(0.0f);
    // Without this, empty text would count as one line, since breaking always emits a line per
    // paragraph.
    if (s.code_points.empty()) return;
    thread_local Lines lines;
    break_lines(s, max_width * scale_factor, lines);
    // An infinite width cannot be aligned against.
    const float align_width = std::isfinite(max_width) ? max_width * scale_factor : lines.widest;
    for (std::size_t l = 0; l < lines.lines.size(); ++l) {
        const Line& line = lines.lines[l];
        float pen = 0.0f;
        if (justify == TextJustify::Center) pen = std::round((align_width - line.width) / 2.0f);
        if (justify == TextJustify::Right) pen = std::round(align_width - line.width);
        const float baseline = static_cast<float>(l) * s.metrics.line_height + s.metrics.ascender;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = *s.glyphs[i];
            // Blank glyphs such as spaces get no entry but still advance the pen, so block glyphs
            // do not match text indices.
            if (g.size.x > 0 || g.fallback) {
                PlacedGlyph p;
                // Only the drawn position is rounded, not the pen, so errors do not add up:
                // advances of 7.4 place glyphs from 0, 7 and 15.
                p.position = glm::vec2(std::round(pen) + static_cast<float>(g.bearing.x),
                                       baseline - static_cast<float>(g.bearing.y)) /
                             scale_factor;
                p.size = glm::vec2(g.size) / scale_factor;
                p.atlas_origin = g.atlas_origin;
                p.atlas_size = g.size;
                p.code_point = s.code_points[i];
                p.fallback = g.fallback;
                block.glyphs.push_back(p);
            }
            pen += g.advance;
        }
    }
    block.lines = static_cast<int>(lines.lines.size());
    block.size = block_size(s, lines, scale_factor);
}

glm::vec2 measure_shaped(const ShapedText& s, float max_width, float scale_factor) {
    if (s.code_points.empty()) return glm::vec2(0.0f);
    thread_local Lines lines;
    break_lines(s, max_width * scale_factor, lines);
    return block_size(s, lines, scale_factor);
}

TextBlock layout_text(Font& font, std::string_view text, float font_size, float max_width,
                      TextJustify justify, float scale_factor) {
    ShapedText shaped;
    TextBlock block;
    layout_shaped(shape_text(font, text, font_size, scale_factor, shaped), max_width, justify, scale_factor,
                  block);
    return block;
}

glm::vec2 measure_text(Font& font, std::string_view text, float font_size, float max_width,
                       float scale_factor) {
    ShapedText shaped;
    return measure_shaped(shape_text(font, text, font_size, scale_factor, shaped), max_width, scale_factor);
}

MeasureText font_measurer(Font& font, float scale_factor) {
    // Holds the font by reference, so the font must outlive the measurer; the scale is fixed here,
    // and a new one needs a new measurer.
    return [&font, scale_factor](const TextContent& text, ShapedText& shaped, float max_width) {
        return measure_shaped(shape_text(font, text.text, text.font_size, scale_factor, shaped), max_width,
                              scale_factor);
    };
}

}  // namespace engine::ui
