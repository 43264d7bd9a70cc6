/*
 * Checks the UTF-8 helpers on well-formed text and on each kind of broken sequence listed in the
 * table.
 */
#include "app/utf8.h"

#include <gtest/gtest.h>

namespace client {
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
    for (auto [text, valid] : cases) EXPECT_EQ(is_valid_utf8(text), valid) << text;
    // Counts code points, not bytes: 1 + 2 + 4 bytes make 3.
    EXPECT_EQ(utf8_length("a\xC3\xA9\xF0\x9F\x98\x80"), 3u);
    // The literals are split because "b" is a hex digit and would otherwise join the escape before
    // it.
    EXPECT_EQ(to_valid_utf8("a\xFF"
                            "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(to_valid_utf8("\xC3\xA9"), "\xC3\xA9");
}

}  // namespace
}  // namespace client
