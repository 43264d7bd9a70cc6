/*
 * Checks how text and numbers are formatted into a fixed buffer and what happens when it is full.
 */
#include "crashlog/fixed_text.h"

#include <gtest/gtest.h>

namespace client::crashlog {
namespace {

TEST(FixedText, numbers_and_text_are_cut_off_where_the_storage_ends) {
    char storage[64];
    FixedText text(storage);
    text.append("n=").append_decimal(0).append(" ").append_decimal(18446744073709551615u).append(" ");
    // The second argument is the least number of digits: 0x2a padded to four becomes 0x002a.
    text.append_hex(0xbeef).append(" ").append_hex(0x2a, 4);
    EXPECT_EQ(text.view(), "n=0 18446744073709551615 0xbeef 0x002a");
    text.truncate(3);
    EXPECT_EQ(text.view(), "n=0");

    char small[8];
    FixedText cut(small);
    // Six letters leave room for two of the five digits.
    cut.append("abcdef").append_decimal(12345);
    EXPECT_EQ(cut.view(), "abcdef12");
    cut.append("more");
    EXPECT_EQ(cut.size(), 8u);
}

}  // namespace
}  // namespace client::crashlog
