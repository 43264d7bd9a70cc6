#pragma once
// One font face rasterised on demand into a single-channel glyph atlas. Glyphs are keyed by code point and
// pixel size; a code point the face lacks gets the face's own fallback glyph (its glyph 0), flagged so.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::ui {

struct Glyph {
    float advance = 0.0f;        // pixels at the size it was made for
    glm::ivec2 bearing{0};       // bitmap left and top relative to the pen on the baseline
    glm::ivec2 size{0};          // bitmap size
    glm::ivec2 atlas_origin{0};  // top-left of the bitmap in the atlas
    bool fallback = false;
};

struct LineMetrics {
    float ascender = 0.0f;     // baseline distance from the top of a line
    float line_height = 0.0f;  // distance between baselines
};

// Coverage bitmap the glyphs are packed into (one byte per pixel, rows top to bottom). `revision` counts
// changes so a renderer knows when to upload it again.
struct GlyphAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint64_t revision = 0;
    // Shelf packing state.
    int shelf_x = 0, shelf_y = 0, shelf_height = 0;
};

struct FontFace;  // the FreeType side, kept out of this header

struct Font {
    std::unique_ptr<FontFace> face;
    GlyphAtlas atlas;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::unordered_map<std::uint32_t, LineMetrics> lines;

    Font();
    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;
    ~Font();
};

// Opens a TrueType/OpenType file. Throws std::runtime_error naming the file when it cannot be read.
Font load_font(const std::filesystem::path& path);

// Sizes are pixels (the caller multiplies logical sizes by the scale factor) in 1/64 steps.
const Glyph& glyph(Font& font, char32_t code_point, float pixel_size);
LineMetrics line_metrics(Font& font, float pixel_size);

}  // namespace engine::ui
