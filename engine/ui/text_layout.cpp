#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {

struct Line {
    std::size_t begin = 0, end = 0;
    float width = 0.0f;  // physical pixels
};

// Greedy breaking: a line ends before the character that would cross the wrap width, at the last space
// of the line when there is one (the space itself is dropped), else in the middle of the word.
std::vector<Line> break_lines(Font& font, const std::u32string& cps, float pixel_size, float wrap) {
    std::vector<Line> lines;
    auto advance = [&](char32_t c) { return glyph(font, c, pixel_size).advance; };
    auto width_of = [&](std::size_t from, std::size_t to) {
        float w = 0.0f;
        for (std::size_t k = from; k < to; ++k) w += advance(cps[k]);
        return w;
    };
    std::size_t paragraph = 0;
    while (paragraph <= cps.size()) {
        std::size_t stop = cps.find(U'\n', paragraph);
        if (stop == std::u32string::npos) stop = cps.size();
        std::size_t begin = paragraph;
        std::size_t last_space = std::u32string::npos;
        float width = 0.0f;
        for (std::size_t i = paragraph; i < stop; ++i) {
            const float adv = advance(cps[i]);
            if (cps[i] == U' ') {
                last_space = i;
            } else if (width + adv > wrap && i > begin) {
                const std::size_t cut = last_space != std::u32string::npos ? last_space : i;
                lines.push_back({begin, cut, width_of(begin, cut)});
                begin = cut == i ? i : cut + 1;
                last_space = std::u32string::npos;
                width = width_of(begin, i);
            }
            width += adv;
        }
        lines.push_back({begin, stop, width});
        paragraph = stop + 1;
    }
    return lines;
}

}  // namespace

TextBlock layout_text(Font& font, std::string_view text, float font_size, float max_width,
                      TextJustify justify, float scale_factor) {
    TextBlock block;
    if (text.empty()) return block;
    const float pixel_size = font_size * scale_factor;
    const LineMetrics metrics = line_metrics(font, pixel_size);
    const std::u32string cps = decode_utf8(text);
    const std::vector<Line> lines = break_lines(font, cps, pixel_size, max_width * scale_factor);

    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const float align_width = std::isfinite(max_width) ? max_width * scale_factor : widest;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float pen = 0.0f;
        if (justify == TextJustify::Center) pen = std::round((align_width - line.width) / 2.0f);
        if (justify == TextJustify::Right) pen = std::round(align_width - line.width);
        const float baseline = static_cast<float>(l) * metrics.line_height + metrics.ascender;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = glyph(font, cps[i], pixel_size);
            if (g.size.x > 0 || g.fallback) {
                PlacedGlyph p;
                p.position = glm::vec2(std::round(pen) + static_cast<float>(g.bearing.x),
                                       baseline - static_cast<float>(g.bearing.y)) /
                             scale_factor;
                p.size = glm::vec2(g.size) / scale_factor;
                p.atlas_origin = g.atlas_origin;
                p.atlas_size = g.size;
                p.code_point = cps[i];
                p.fallback = g.fallback;
                block.glyphs.push_back(p);
            }
            pen += g.advance;
        }
    }
    block.lines = static_cast<int>(lines.size());
    block.size =
        glm::vec2(std::ceil(widest), metrics.line_height * static_cast<float>(lines.size())) / scale_factor;
    return block;
}

glm::vec2 measure_text(Font& font, std::string_view text, float font_size, float max_width,
                       float scale_factor) {
    return layout_text(font, text, font_size, max_width, TextJustify::Left, scale_factor).size;
}

}  // namespace engine::ui
