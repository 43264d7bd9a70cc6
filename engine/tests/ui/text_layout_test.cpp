/*
 * Exercises text layout and measuring with a real font, then UTF-8 decoding and the error for a
 * missing font file. Most expectations relate one layout to another, such as wrapped to unwrapped
 * or centred to left-aligned, so few depend on exact font metrics. The layout tests share one Font
 * and with it one glyph atlas.
 */
#include "engine/ui/text_layout.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ui/test_font.h"
#include "utf8/utf8.h"

namespace engine::ui {
namespace {

// As a maximum width this is never exceeded, so only explicit line breaks start a new line.
constexpr float kUnbounded = std::numeric_limits<float>::infinity();

using testing::test_font;

TEST(TextLayout, special_characters_come_from_the_font_and_unknown_ones_fall_back) {
    Font& font = test_font();
    const TextBlock block = layout_text(font, "\u2014\u2026\u2605\u00e9", 16.0f, kUnbounded);
    // One glyph per code point, although the four characters take 11 bytes in UTF-8 (3 + 3 + 3 +
    // 2).
    ASSERT_EQ(block.glyphs.size(), 4u);
    for (const PlacedGlyph& g : block.glyphs) {
        EXPECT_FALSE(g.fallback) << std::hex << static_cast<std::uint32_t>(g.code_point);
        EXPECT_GT(g.size.x, 0.0f);
    }
    const TextBlock missing = layout_text(font, "\U0010FFFD", 16.0f, kUnbounded);
    // A character the font lacks still takes a place in the block and is marked, not dropped.
    ASSERT_EQ(missing.glyphs.size(), 1u);
    EXPECT_TRUE(missing.glyphs[0].fallback);
}

TEST(TextLayout, measured_size_grows_with_the_font_size) {
    Font& font = test_font();
    // Starting at zero makes the first size prove that both dimensions are positive.
    glm::vec2 previous{0.0f};
    for (float size : {10.0f, 13.0f, 16.0f, 22.0f, 32.0f, 48.0f, 64.0f}) {
        const glm::vec2 s = measure_text(font, "Inventory \u2605", size, kUnbounded);
        EXPECT_GT(s.x, previous.x) << size;
        EXPECT_GT(s.y, previous.y) << size;
        previous = s;
    }
}

TEST(TextLayout, wraps_words_within_the_max_width) {
    Font& font = test_font();
    const char* text = "the quick brown fox jumps over the lazy dog";
    const TextBlock one_line = layout_text(font, text, 16.0f, kUnbounded);
    EXPECT_EQ(one_line.lines, 1);
    const TextBlock wrapped = layout_text(font, text, 16.0f, 100.0f);
    EXPECT_GT(wrapped.lines, 2);
    EXPECT_LE(wrapped.size.x, 100.0f);
    EXPECT_FLOAT_EQ(wrapped.size.y, one_line.size.y * static_cast<float>(wrapped.lines));
    // The block's size is a reported figure, so the right edge of each glyph is held to the limit
    // as well.
    for (const PlacedGlyph& g : wrapped.glyphs) EXPECT_LE(g.position.x + g.size.x, 100.0f);

    // A word wider than the limit is broken inside the word rather than overflowing.
    const TextBlock long_word = layout_text(font, "aaaaaaaaaaaaaaaaaaaaaaaa", 16.0f, 40.0f);
    EXPECT_GT(long_word.lines, 1);
    EXPECT_LE(long_word.size.x, 40.0f);
}

TEST(TextLayout, explicit_line_breaks_and_empty_lines_count) {
    Font& font = test_font();
    const float line = measure_text(font, "a", 20.0f, kUnbounded).y;
    EXPECT_EQ(layout_text(font, "a\nb", 20.0f, kUnbounded).lines, 2);
    // The empty middle line takes a full line height: three lines, not two.
    EXPECT_FLOAT_EQ(measure_text(font, "a\n\nb", 20.0f, kUnbounded).y, 3.0f * line);
    // Empty text has no height either, unlike an empty line between two others.
    EXPECT_EQ(measure_text(font, "", 20.0f, kUnbounded), glm::vec2(0.0f));
}

TEST(TextLayout, centred_lines_sit_in_the_middle_of_the_width) {
    Font& font = test_font();
    const TextBlock left = layout_text(font, "Tune", 14.0f, 200.0f);
    const TextBlock centred = layout_text(font, "Tune", 14.0f, 200.0f, TextJustify::Center);
    const float shift = centred.glyphs[0].position.x - left.glyphs[0].position.x;
    // Half of the unused width: a text 30 wide would move by (200 - 30) / 2 = 85. The tolerance
    // allows for rounding to a pixel.
    EXPECT_NEAR(shift, (200.0f - left.size.x) / 2.0f, 1.0f);
}

TEST(TextLayout, scale_factor_keeps_logical_sizes) {
    Font& font = test_font();
    const glm::vec2 at1 = measure_text(font, "Say something...", 14.0f, kUnbounded, 1.0f);
    const glm::vec2 at2 = measure_text(font, "Say something...", 14.0f, kUnbounded, 2.0f);
    // Results are in logical units, so factor 2 must not double them; small differences between
    // the two glyph sizes are tolerated.
    EXPECT_NEAR(at2.x, at1.x, 2.0f);
    EXPECT_NEAR(at2.y, at1.y, 1.0f);
}

TEST(TextLayout, glyph_bitmaps_land_in_the_atlas) {
    Font& font = test_font();
    const TextBlock block = layout_text(font, "\u2605", 40.0f, kUnbounded);
    ASSERT_EQ(block.glyphs.size(), 1u);
    const PlacedGlyph& g = block.glyphs[0];
    int covered = 0;
    for (int y = 0; y < g.atlas_size.y; ++y) {
        for (int x = 0; x < g.atlas_size.x; ++x) {
            // The atlas is stored row by row with one value per pixel. With width 512 and origin
            // (3, 2), pixel (1, 1) of the glyph is at 3 * 512 + 4 = 1540.
            const auto index =
                static_cast<std::size_t>(g.atlas_origin.y + y) * static_cast<std::size_t>(font.atlas.width) +
                static_cast<std::size_t>(g.atlas_origin.x + x);
            covered += font.atlas.pixels[index] > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, g.atlas_size.x * g.atlas_size.y / 4);
}

TEST(TextLayout, utf8_decoding_replaces_malformed_bytes) {
    EXPECT_EQ(utf8::decode("a\xc3\xa9\xe2\x80\x94"), U"a\u00e9\u2014");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(utf8::decode("\xff"
                           "b"),
              U"\uFFFDb");
    // A sequence cut short yields one replacement character for each of its bytes, not one for the
    // whole.
    EXPECT_EQ(utf8::decode("\xe2\x80"), U"\uFFFD\uFFFD");
}

TEST(TextLayout, missing_font_file_is_reported) {
    EXPECT_THROW(load_font("/nonexistent/font.ttf"), std::runtime_error);
}

}  // namespace
}  // namespace engine::ui
