/*
 * Pins down the exact wording of wire errors. A table pairs each error with its expected text and
 * checks it through both to_text and the fmt formatter, and a second test embeds an error in a
 * longer message.
 */
#include "proto/wire_error.h"

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

namespace game {
namespace {

TEST(WireError, DisplayTextOfEveryKind) {
    // The two variant_out_of_range rows pass an index equal to the count, the lowest index that is
    // out of range, so the text ends in `i < 34` for index 34.
    const std::pair<WireError, std::string> cases[] = {
        {{WireError::UnexpectedEnd{1}}, "UnexpectedEnd { additional: 1 }"},
        {{WireError::InvalidIntegerType{IntegerType::U32, IntegerType::U64}},
         "InvalidIntegerType { expected: U32, found: U64 }"},
        {{WireError::InvalidIntegerType{IntegerType::I32, IntegerType::I128}},
         "InvalidIntegerType { expected: I32, found: I128 }"},
        {{WireError::InvalidIntegerType{IntegerType::Usize, IntegerType::Reserved}},
         "InvalidIntegerType { expected: Usize, found: Reserved }"},
        {{WireError::UnexpectedVariant{7}},
         "UnexpectedVariant { type_name: \"Option<T>\", allowed: Range { min: 0, max: 1 }, found: 7 }"},
        {{WireError::Utf8{3, 1}}, "Utf8 { inner: invalid UTF-8 sequence of 1 bytes after 3 valid bytes }"},
        {{WireError::Utf8{2, std::nullopt}}, "Utf8 { inner: incomplete UTF-8 sequence after 2 valid bytes }"},
        {{WireError::InvalidBooleanValue{2}}, "InvalidBooleanValue(2)"},
        {variant_out_of_range(34, 34),
         "OtherString(\"invalid value: integer `34`, expected variant index 0 <= i < 34\")"},
        {variant_out_of_range(6, 6),
         "OtherString(\"invalid value: integer `6`, expected variant index 0 <= i < 6\")"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(to_text(error), text);
        EXPECT_EQ(fmt::format("{}", error), text);
    }
}

// The error goes in as a format argument, so the braces in its own text come out literally and
// aren't parsed as placeholders.
TEST(WireError, NestsInsideTheFrameErrorText) {
    WireError error{WireError::UnexpectedEnd{1}};
    EXPECT_EQ(fmt::format("undecodable frame ({} B): {}", 0, error),
              "undecodable frame (0 B): UnexpectedEnd { additional: 1 }");
}

}  // namespace
}  // namespace game
