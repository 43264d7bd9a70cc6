/*
 * Runs tables of byte strings and code points through the UTF-8 functions and compares the results
 * with fixed expectations. Validation is checked both as a yes or no and as the position and
 * length of the error. Decoding and repair share one table, so they must agree on how many
 * replacements a bad input yields. Failure messages carry the offending input, since one assertion
 * serves a whole table.
 */
#include "utf8/utf8.h"

#include <gtest/gtest.h>

namespace utf8 {
namespace {

TEST(Utf8, validity_length_and_repair) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9\xE2\x80\x94\xF0\x9F\x98\x80", true},  // é — 😀
        {"\xC3", false},                                 // cut short
        {"\xC0\xAF", false},                             // overlong
        {"\xED\xA0\x80", false},                         // surrogate
        {"\xF4\x90\x80\x80", false},                     // above U+10FFFF
        {"\xFF", false},
    };
    for (auto [text, valid] : cases) EXPECT_EQ(is_valid(text), valid) << text;
    EXPECT_EQ(length("a\xC3\xA9\xF0\x9F\x98\x80"), 3u);
    // The literals are split because a hex escape takes every hex digit that follows, so a b
    // directly after \xFF would become part of the escape.
    EXPECT_EQ(to_valid("a\xFF"
                       "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(to_valid("\xC3\xA9"), "\xC3\xA9");
}

TEST(Utf8, validation_tells_where_and_how_long_the_bad_sequence_is) {
    // The 16 ASCII bytes fill two whole words of the fast skip in validate. With nine, one word is
    // skipped and the last digit goes through match_at, so the error starts at 9.
    const std::pair<std::string_view, std::optional<Error>> cases[] = {
        {"0123456789abcdef\xC3\xA9", std::nullopt},
        {"ab\x80", Error{2, 1}},         // stray continuation byte
        {"x\xE0\x80\x80", Error{1, 1}},  // overlong three-byte form
        {"\xE2\x82"
         "a",
         Error{0, 2}},  // broken third byte
        {"012345678\xF0\x9F\x98"
         "a",
         Error{9, 3}},                           // broken fourth byte after an ASCII run
        {"ok\xE2\x82", Error{2, std::nullopt}},  // ends inside a sequence
        {"\xF4\x90\x80\x80", Error{0, 1}},       // above U+10FFFF
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(validate(text), expected) << text;
}

TEST(Utf8, decoding_replaces_each_byte_that_starts_no_valid_sequence) {
    const std::pair<std::string_view, std::u32string_view> cases[] = {
        {"a\xc3\xa9\xe2\x80\x94", U"a\u00e9\u2014"},
        {"\xff"
         "b",
         U"\uFFFDb"},
        {"\xe2\x80", U"\uFFFD\uFFFD"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xF0\x9F\x98\x80!", U"\U0001F600!"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(decode(text), expected) << text;
        // Encoding the expected code points with append gives the bytes to_valid must produce,
        // which ties repair to decoding.
        std::string encoded;
        for (char32_t c : expected) append(encoded, c);
        EXPECT_EQ(to_valid(text), encoded) << text;
    }
    EXPECT_EQ(decode_at("a\xC3\xA9", 1).value, U'\u00e9');
    EXPECT_EQ(decode_at("a\xC3\xA9", 1).size, 2u);
    // Position 2 is the second byte of the pair, and a continuation byte starts no sequence.
    EXPECT_EQ(decode_at("a\xC3\xA9", 2).size, 0u);
}

TEST(Utf8, encoding_covers_every_length_and_replaces_what_is_no_code_point) {
    // The last two values are plain integers because a universal character name cannot denote
    // them.
    const std::pair<char32_t, std::string_view> cases[] = {
        {U'A', "A"},
        {U'\u00e9', "\xC3\xA9"},
        {U'\u2014', "\xE2\x80\x94"},
        {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (auto [code_point, expected] : cases) {
        // The existing x shows that append keeps what the string already holds.
        std::string out = "x";
        append(out, code_point);
        EXPECT_EQ(out, "x" + std::string(expected)) << static_cast<unsigned>(code_point);
    }
}

}  // namespace
}  // namespace utf8
