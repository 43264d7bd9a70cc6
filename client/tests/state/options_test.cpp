/*
 * Checks how Options are read from JSON text, written back and kept in a file. Reading is all or
 * nothing: one bad field gives the complete defaults, not a mix. Problems are not reported to the
 * caller: unreadable text or an absent file loads as defaults, and a save that fails is passed
 * over.
 */
#include "state/options.h"

#include <gtest/gtest.h>

#include "common/temp_dir.h"

namespace client {
namespace {

using testing::TempDir;

// Fullscreen and vsync off, a frame limit of 240 and no remembered name, as the expected text
// further down spells out.
const Options DEFAULTS{};

struct LoadCase {
    const char* name;
    std::string text;
    Options expected;
};

TEST(Options, parses_or_falls_back_to_defaults_as_a_whole) {
    // The first three fields are required; the last two fall back to false and an empty name.
    // Unknown keys are skipped, even when repeated, but a known key given twice at the top level
    // rejects the text. An array is read by position in field order: three or five elements pass,
    // two or six do not. The frame limit must be written as a plain integer from 0 to 4294967295,
    // so 60.0 and 1e2 fail although their values are whole.
    const LoadCase cases[] = {
        {"all five",
         R"({"fullscreen":true,"vsync":true,"frame_limit":60,"remember_name":true,"saved_name":"Ann"})",
         {true, true, 60, true, "Ann"}},
        {"required three only",
         R"({"fullscreen":true,"vsync":false,"frame_limit":120})",
         {true, false, 120, false, ""}},
        {"missing vsync", R"({"fullscreen":true,"frame_limit":120})", DEFAULTS},
        {"unknown keys of any kind",
         R"({"x":1,"fullscreen":true,"y":{"a":[1,2]},"vsync":true,"frame_limit":7,"z":null})",
         {true, true, 7, false, ""}},
        {"duplicate unknown key",
         R"({"x":1,"x":2,"fullscreen":true,"vsync":true,"frame_limit":7})",
         {true, true, 7, false, ""}},
        {"known key twice", R"({"fullscreen":true,"fullscreen":false,"vsync":true,"frame_limit":7})",
         DEFAULTS},
        {"known key nested is not a duplicate",
         R"({"y":{"fullscreen":1},"fullscreen":true,"vsync":true,"frame_limit":7})",
         {true, true, 7, false, ""}},
        {"frame limit zero",
         R"({"fullscreen":false,"vsync":false,"frame_limit":0})",
         {false, false, 0, false, ""}},
        {"frame limit max u32",
         R"({"fullscreen":false,"vsync":false,"frame_limit":4294967295})",
         {false, false, 4294967295u, false, ""}},
        {"frame limit above u32", R"({"fullscreen":false,"vsync":false,"frame_limit":4294967296})", DEFAULTS},
        {"frame limit fraction", R"({"fullscreen":false,"vsync":false,"frame_limit":60.0})", DEFAULTS},
        {"frame limit exponent", R"({"fullscreen":false,"vsync":false,"frame_limit":1e2})", DEFAULTS},
        {"frame limit negative", R"({"fullscreen":false,"vsync":false,"frame_limit":-1})", DEFAULTS},
        {"flag as number", R"({"fullscreen":1,"vsync":false,"frame_limit":60})", DEFAULTS},
        {"name as number", R"({"fullscreen":true,"vsync":false,"frame_limit":60,"saved_name":5})", DEFAULTS},
        {"array of three", "[true, true, 120]", {true, true, 120, false, ""}},
        {"array of five", R"([false, true, 30, true, "Bo"])", {false, true, 30, true, "Bo"}},
        {"array of two", "[true, true]", DEFAULTS},
        {"array of six", R"([false, true, 30, true, "Bo", 1])", DEFAULTS},
        {"array wrong type", "[true, 3, 120]", DEFAULTS},
        {"surrounding white space",
         " \t\r\n{\"fullscreen\":true,\"vsync\":true,\"frame_limit\":1}\n\t ",
         {true, true, 1, false, ""}},
        {"text after the object", R"({"fullscreen":true,"vsync":true,"frame_limit":1} x)", DEFAULTS},
        {"second object", R"({"fullscreen":true,"vsync":true,"frame_limit":1}{})", DEFAULTS},
        {"scalar", "true", DEFAULTS},
        {"empty", "", DEFAULTS},
        {"comment", "/* c */{\"fullscreen\":true,\"vsync\":true,\"frame_limit\":1}", DEFAULTS},
        {"byte order mark", "\xEF\xBB\xBF{\"fullscreen\":true,\"vsync\":true,\"frame_limit\":1}", DEFAULTS},
        {"invalid utf-8 in a string",
         "{\"fullscreen\":true,\"vsync\":true,\"frame_limit\":1,\"saved_name\":\"\xC3\"}", DEFAULTS},
    };
    // The cases meant to succeed expect a frame limit other than 240, so a silent fallback cannot
    // pass for a parsed result.
    for (const auto& c : cases) EXPECT_EQ(parse_options(c.text), c.expected) << c.name;
}

TEST(Options, saving_writes_the_exact_indented_form) {
    // The form is fixed to the byte: two spaces of indent, keys in field order and no line break
    // at the end.
    EXPECT_EQ(format_options(Options{}),
              "{\n  \"fullscreen\": false,\n  \"vsync\": false,\n  \"frame_limit\": 240,\n"
              "  \"remember_name\": false,\n  \"saved_name\": \"\"\n}");
    // Quote, backslash and line break are escaped, while the two UTF-8 bytes of the accented
    // letter are written as they are.
    Options o{true, true, 30, true, "a\"b\\c\n\xC3\xA9"};
    EXPECT_EQ(format_options(o),
              "{\n  \"fullscreen\": true,\n  \"vsync\": true,\n  \"frame_limit\": 30,\n"
              "  \"remember_name\": true,\n  \"saved_name\": \"a\\\"b\\\\c\\n\xC3\xA9\"\n}");
}

TEST(Options, save_and_load_round_trip_through_the_file) {
    TempDir dir;
    const auto file = dir / "options.json";
    EXPECT_EQ(Options::load_from(file), DEFAULTS);
    EXPECT_FALSE(std::filesystem::exists(file)) << "loading never creates the file";

    Options o{true, false, 144, true, "Zo\xC3\xAB"};
    o.save_to(file);
    EXPECT_EQ(testing::read_file(file), format_options(o));
    EXPECT_EQ(Options::load_from(file), o);

    // A shorter save replaces the whole file.
    Options{}.save_to(file);
    EXPECT_EQ(Options::load_from(file), DEFAULTS);
    // This comparison proves the replacement, not the load above. The new text is two bytes
    // shorter, and leftover bytes behind the closing brace would make parsing fail, which also
    // yields the defaults.
    EXPECT_EQ(testing::read_file(file), format_options(Options{}));
}

TEST(Options, failed_saves_are_ignored) {
    TempDir dir;
    Options o;
    o.saved_name = "\xFF";  // not UTF-8: cannot be formed as JSON
    o.save_to(dir / "bad.json");
    // A failed save must not leave an empty or half-written file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.json"));
    // Has no check of its own: it passes if the missing folder does not make save_to throw.
    Options{}.save_to(dir / "missing_folder" / "options.json");
}

}  // namespace
}  // namespace client
