/*
 * Rasterises glyphs with FreeType the first time they are asked for and packs them into a growing
 * atlas. glyph and line_metrics both turn the size into 26.6 fixed point, look in the font's maps
 * and query the face only on a miss, so the face's current size is state they share through
 * use_size. Nothing is evicted here: cached entries keep their atlas positions as more glyphs
 * arrive.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine::ui {

struct FontFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_F26Dot6 current_size = 0;

    // The face belongs to the library, so it is released first; the null checks cover a load that
    // failed halfway.
    ~FontFace() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Defined here because unique_ptr needs the complete FontFace to destroy it.
Font::Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

namespace {

constexpr int kAtlasStart = 1024;
constexpr int kAtlasMax = 4096;
constexpr int kGlyphPadding = 1;  // keeps bilinear sampling from bleeding between neighbours

// Rounds to 1/64 pixel: 13.37 becomes 856, which is 13.375, so nearly equal sizes share cache
// entries.
FT_F26Dot6 to_26_6(float pixel_size) {
    return static_cast<FT_F26Dot6>(std::lround(pixel_size * 64.0f));
}

void use_size(FontFace& f, FT_F26Dot6 size) {
    if (f.current_size == size) return;
    // At 72 dpi a point is one pixel, so the pixel size can be passed as it is; a width of 0 means
    // the same as the height.
    FT_Set_Char_Size(f.face, 0, size, 72, 72);
    f.current_size = size;
}

// Grows the atlas downwards (keeping what is packed) or answers false when it is full.
bool grow_atlas(GlyphAtlas& atlas) {
    if (atlas.height >= kAtlasMax) return false;
    atlas.height *= 2;
    // The width never changes, so new rows are appended at the end and stored atlas origins stay
    // valid.
    atlas.pixels.resize(static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height), 0);
    return true;
}

bool pack(GlyphAtlas& atlas, glm::ivec2 size, glm::ivec2& origin) {
    const int w = size.x + kGlyphPadding, h = size.y + kGlyphPadding;
    if (w > atlas.width) return false;
    // A glyph that does not fit beside the last one starts a new shelf below the tallest glyph of
    // the current one. With shelf_x at 1020, a glyph 10 pixels wide needs 11 with padding, and
    // 1031 exceeds the width of 1024.
    if (atlas.shelf_x + w > atlas.width) {
        atlas.shelf_y += atlas.shelf_height;
        atlas.shelf_x = 0;
        atlas.shelf_height = 0;
    }
    while (atlas.shelf_y + h > atlas.height) {
        if (!grow_atlas(atlas)) return false;
    }
    origin = {atlas.shelf_x, atlas.shelf_y};
    atlas.shelf_x += w;
    atlas.shelf_height = std::max(atlas.shelf_height, h);
    return true;
}

}  // namespace

Font load_font(const std::filesystem::path& path) {
    Font font;
    font.face = std::make_unique<FontFace>();
    if (FT_Init_FreeType(&font.face->library) != 0) throw std::runtime_error("cannot start FreeType");
    if (FT_New_Face(font.face->library, path.c_str(), 0, &font.face->face) != 0) {
        throw std::runtime_error(fmt::format("cannot load font {}", path.string()));
    }
    font.atlas.width = kAtlasStart;
    font.atlas.height = kAtlasStart;
    font.atlas.pixels.assign(static_cast<std::size_t>(kAtlasStart) * kAtlasStart, 0);
    return font;
}

LineMetrics line_metrics(Font& font, float pixel_size) {
    const FT_F26Dot6 size = to_26_6(pixel_size);
    const auto key = static_cast<std::uint32_t>(size);
    if (auto it = font.lines.find(key); it != font.lines.end()) return it->second;
    use_size(*font.face, size);
    const FT_Size_Metrics& m = font.face->face->size->metrics;
    LineMetrics metrics{std::round(static_cast<float>(m.ascender) / 64.0f),
                        std::round(static_cast<float>(m.height) / 64.0f)};
    font.lines.emplace(key, metrics);
    return metrics;
}

const Glyph& glyph(Font& font, char32_t code_point, float pixel_size) {
    const FT_F26Dot6 size = to_26_6(pixel_size);
    const std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | code_point;
    if (auto it = font.glyphs.find(key); it != font.glyphs.end()) return it->second;

    FontFace& f = *font.face;
    use_size(f, size);
    const FT_UInt index = FT_Get_Char_Index(f.face, code_point);
    Glyph g;
    g.fallback = index == 0;
    if (FT_Load_Glyph(f.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = f.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.bearing = {slot->bitmap_left, slot->bitmap_top};
        g.size = {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
        if (g.size.x > 0 && g.size.y > 0) {
            if (pack(font.atlas, g.size, g.atlas_origin)) {
                for (int row = 0; row < g.size.y; ++row) {
                    // FreeType rows are `pitch` bytes apart, which can differ from the width,
                    // hence the copy row by row.
                    const std::uint8_t* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                    std::uint8_t* dst = font.atlas.pixels.data() +
                                        static_cast<std::size_t>(g.atlas_origin.y + row) * font.atlas.width +
                                        g.atlas_origin.x;
                    std::memcpy(dst, src, static_cast<std::size_t>(g.size.x));
                }
                ++font.atlas.revision;
            } else {
                g.size = {0, 0};  // atlas full: the glyph keeps its advance but draws nothing
            }
        }
    }
    // A glyph that failed to load is stored too, with zero advance, so it is not tried again.
    // References to unordered_map elements survive later insertions, so the returned one stays
    // valid as more glyphs are added.
    return font.glyphs.emplace(key, g).first->second;
}

}  // namespace engine::ui
