/*
 * Checks how WireReader turns bytes into values and which error stops it on bad input. Most tests
 * are tables of ReadCase rows: read_or_error runs a row's read function over its bytes and returns
 * either the value or the error as a string, so good and bad input compare the same way. The UTF-8
 * and position tests drive a reader directly, because they look at the error's fields and at the
 * reader's state.
 */
#include "proto/wire_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "common/bytes.h"

namespace game {
namespace {

using test::Bytes;
using test::bytes;

using Read = std::function<std::string(WireReader&)>;

// These wrappers turn each result into a string, so reads of different types share the one Read
// signature and can sit in the same table.
const Read U32 = [](WireReader& r) { return std::to_string(r.read_u32()); };
const Read U64 = [](WireReader& r) { return std::to_string(r.read_u64()); };
const Read I32 = [](WireReader& r) { return std::to_string(r.read_i32()); };
const Read I64 = [](WireReader& r) { return std::to_string(r.read_i64()); };
const Read COUNT = [](WireReader& r) { return std::to_string(r.read_count()); };
const Read BOOL = [](WireReader& r) { return std::string(r.read_bool() ? "true" : "false"); };
const Read OPTION = [](WireReader& r) { return std::string(r.read_option_marker() ? "some" : "none"); };
const Read F32 = [](WireReader& r) { return fmt::format("{}", r.read_f32()); };
const Read F64 = [](WireReader& r) { return fmt::format("{}", r.read_f64()); };
// read_text fills a string passed by reference, so this wrapper supplies one and returns it.
const Read TEXT = [](WireReader& r) {
    std::string text;
    r.read_text(text);
    return text;
};
// The argument 12 is an exclusive bound: positions 0 to 11 are accepted and 12 is the first one
// refused.
const Read MOB_KIND = [](WireReader& r) { return std::to_string(r.read_variant(12)); };

// The value read, or the text of the error that stopped the read.
std::string read_or_error(const Bytes& input, const Read& read) {
    // Each call builds its own reader, so a row starts at position 0 whatever earlier rows
    // consumed. Only WireError becomes text; another exception type escapes and fails the test.
    WireReader reader(input);
    try {
        return read(reader);
    } catch (const WireError& error) {
        return to_text(error);
    }
}

// One table row: the bytes to read, the function that reads them, and the string expected from
// read_or_error, whether a value or an error text.
struct ReadCase {
    std::string name;
    Bytes input;
    Read read;
    std::string expected;
};

// A first byte up to 250 is the value itself; 251, 252 and 253 announce two, four or eight
// little-endian bytes. A small value in a wide form is still accepted: {251, 5, 0} is 5 + 0 * 256
// = 5. Signed values are zigzag coded, so an odd code n means -(n + 1) / 2 and 3 reads as -2.
TEST(WireReader, ReadsValuesAndAcceptsLongerFormsThanNeeded) {
    const ReadCase cases[] = {
        {"u32 one byte", {250}, U32, "250"},
        {"u32 two-byte form of a small value", {251, 5, 0}, U32, "5"},
        {"u32 four-byte form", {252, 0, 0, 1, 0}, U32, "65536"},
        {"u32 max", {252, 255, 255, 255, 255}, U32, "4294967295"},
        {"u64 eight-byte form of a small value", {253, 7, 0, 0, 0, 0, 0, 0, 0}, U64, "7"},
        {"u64 2^32", {253, 0, 0, 0, 0, 1, 0, 0, 0}, U64, "4294967296"},
        {"i32 zigzag 3", {3}, I32, "-2"},
        {"i32 min", {252, 255, 255, 255, 255}, I32, "-2147483648"},
        {"i32 max", {252, 254, 255, 255, 255}, I32, "2147483647"},
        {"i64 min", {253, 255, 255, 255, 255, 255, 255, 255, 255}, I64, "-9223372036854775808"},
        {"i64 max", {253, 254, 255, 255, 255, 255, 255, 255, 255}, I64, "9223372036854775807"},
        {"bool 0", {0}, BOOL, "false"},
        {"bool 1", {1}, BOOL, "true"},
        {"option 0", {0}, OPTION, "none"},
        {"option 1", {1}, OPTION, "some"},
        {"f32", {0, 0, 128, 63}, F32, "1"},
        {"f32 infinity", {0, 0, 128, 127}, F32, "inf"},
        {"f32 NaN", {0, 0, 192, 127}, F32, "nan"},
        {"f64", {0, 0, 0, 0, 0, 0, 248, 63}, F64, "1.5"},
        {"text", bytes({{2}, "hi"}), TEXT, "hi"},
        {"empty text", {0}, TEXT, ""},
        {"text with a two-byte character", {2, 195, 169}, TEXT, "\xC3\xA9"},
        {"text with a four-byte character", {4, 0xF0, 0x9F, 0x98, 0x80}, TEXT, "\xF0\x9F\x98\x80"},
        {"variant below the count", {11}, MOB_KIND, "11"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(read_or_error(c.input, c.read), c.expected) << c.name;
}

// The marker is judged before the bytes behind it: {254} has nothing after it, yet the result is
// InvalidIntegerType and not UnexpectedEnd. The expected type in the text follows the field: a
// count reports Usize, a text length U64 and a variant position U32. Signed fields also name the
// found type as signed, so 253 in an i32 is I64.
TEST(WireReader, RejectsMarkersTheFieldDoesNotAllow) {
    const ReadCase cases[] = {
        {"253 in u32",
         {253, 0, 0, 0, 0, 0, 0, 0, 0},
         U32,
         "InvalidIntegerType { expected: U32, found: U64 }"},
        {"254 in u32", {254}, U32, "InvalidIntegerType { expected: U32, found: U128 }"},
        {"255 in u32", {255}, U32, "InvalidIntegerType { expected: U32, found: Reserved }"},
        {"253 in i32", {253}, I32, "InvalidIntegerType { expected: I32, found: I64 }"},
        {"254 in i32", {254}, I32, "InvalidIntegerType { expected: I32, found: I128 }"},
        {"255 in i32", {255}, I32, "InvalidIntegerType { expected: I32, found: Reserved }"},
        {"254 in u64", {254}, U64, "InvalidIntegerType { expected: U64, found: U128 }"},
        {"255 in u64", {255}, U64, "InvalidIntegerType { expected: U64, found: Reserved }"},
        {"254 in i64", {254}, I64, "InvalidIntegerType { expected: I64, found: I128 }"},
        {"255 in i64", {255}, I64, "InvalidIntegerType { expected: I64, found: Reserved }"},
        {"254 in a count", {254}, COUNT, "InvalidIntegerType { expected: Usize, found: U128 }"},
        {"255 in a count", {255}, COUNT, "InvalidIntegerType { expected: Usize, found: Reserved }"},
        {"254 in a text length", {254}, TEXT, "InvalidIntegerType { expected: U64, found: U128 }"},
        {"253 in a variant position", {253}, MOB_KIND, "InvalidIntegerType { expected: U32, found: U64 }"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(read_or_error(c.input, c.read), c.expected) << c.name;
}

// The number reported is the bytes needed minus the bytes left, with the marker already consumed.
// {252, 1} needs four and has one, so 3 are missing; a text of stated length 5 with "ab" behind it
// also lacks 3.
TEST(WireReader, CountsTheBytesMissingFromATruncatedValue) {
    const ReadCase cases[] = {
        {"no byte for an integer", {}, U32, "UnexpectedEnd { additional: 1 }"},
        {"no byte for a bool", {}, BOOL, "UnexpectedEnd { additional: 1 }"},
        {"no byte for an option marker", {}, OPTION, "UnexpectedEnd { additional: 1 }"},
        {"one of two bytes after 251", {251, 5}, U32, "UnexpectedEnd { additional: 1 }"},
        {"one of four bytes after 252", {252, 1}, U64, "UnexpectedEnd { additional: 3 }"},
        {"none of eight bytes after 253", {253}, U64, "UnexpectedEnd { additional: 8 }"},
        {"half an f32", {0, 0}, F32, "UnexpectedEnd { additional: 2 }"},
        {"seven bytes of an f64", {0, 0, 0, 0, 0, 0, 0}, F64, "UnexpectedEnd { additional: 1 }"},
        {"text shorter than stated", bytes({{5}, "ab"}), TEXT, "UnexpectedEnd { additional: 3 }"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(read_or_error(c.input, c.read), c.expected) << c.name;
}

// A variant position is decoded as an integer first and then compared with the count, so {251, 0,
// 1} becomes 0 + 1 * 256 = 256 and the error quotes 256, not a raw byte.
TEST(WireReader, RejectsBadBoolOptionAndVariantBytes) {
    const ReadCase cases[] = {
        {"bool 2", {2}, BOOL, "InvalidBooleanValue(2)"},
        {"bool 255", {255}, BOOL, "InvalidBooleanValue(255)"},
        {"option 2",
         {2},
         OPTION,
         "UnexpectedVariant { type_name: \"Option<T>\", allowed: Range { min: 0, max: 1 }, found: 2 }"},
        {"variant at the count",
         {12},
         MOB_KIND,
         "OtherString(\"invalid value: integer `12`, expected variant index 0 <= i < 12\")"},
        {"variant far above the count",
         {251, 0, 1},
         MOB_KIND,
         "OtherString(\"invalid value: integer `256`, expected variant index 0 <= i < 12\")"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(read_or_error(c.input, c.read), c.expected) << c.name;
}

TEST(WireReader, HugeTextLengthFailsBeforeAnyAllocation) {
    // 2^32 bytes announced, 11 left after the length: the error names what is missing.
    Bytes input = bytes({{253, 0, 0, 0, 0, 1, 0, 0, 0}, "abcdefghijk"});
    // The marker and its eight length bytes make 9, plus 11 letters gives 20. The expected error
    // depends on this layout, so the test stops here if it differs.
    ASSERT_EQ(input.size(), 20u);
    EXPECT_EQ(read_or_error(input, TEXT), "UnexpectedEnd { additional: 4294967285 }");
}

// Utf8 holds the number of valid bytes before the fault and then the length of the faulty
// sequence, or nullopt when the text ends inside a sequence that could still have been completed.
// For {0xE2, 0x82, 'a'} that is {0, 2}: two bytes began a character and 'a' broke it. A surrogate
// gives length 1, because 0xA0 is already not allowed after 0xED.
TEST(WireReader, RejectsTextsThatAreNotUtf8) {
    struct Utf8Case {
        std::string name;
        Bytes text;
        WireError::Utf8 expected;
    };
    const Utf8Case cases[] = {
        {"stray continuation byte", {'a', 'b', 0x80}, {2, 1}},
        {"invalid lead byte", {0xFF}, {0, 1}},
        {"overlong two-byte form", {0xC0, 0x80}, {0, 1}},
        {"overlong three-byte form", {'x', 0xE0, 0x80, 0x80}, {1, 1}},
        {"surrogate", {0xED, 0xA0, 0x80}, {0, 1}},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, {0, 1}},
        {"broken third byte", {0xE2, 0x82, 'a'}, {0, 2}},
        {"broken fourth byte after ASCII run",
         {'0', '1', '2', '3', '4', '5', '6', '7', '8', 0xF0, 0x9F, 0x98, 'a'},
         {9, 3}},
        {"ends inside a sequence", {'o', 'k', 0xE2, 0x82}, {2, std::nullopt}},
    };
    for (const Utf8Case& c : cases) {
        Bytes input = c.text;
        // Puts the length in front as a single byte. This works because the texts here are short,
        // 13 bytes at most; from 251 on, the byte would be read as a marker.
        input.insert(input.begin(), static_cast<uint8_t>(c.text.size()));
        WireReader reader(input);
        try {
            std::string text;
            reader.read_text(text);
            // Without this line, a text that was wrongly accepted would pass unnoticed, since the
            // only other check is in the catch block.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const WireError& error) {
            EXPECT_EQ(error, WireError{c.expected}) << c.name << ": " << to_text(error);
        }
    }
}

// The u32 takes three bytes, marker included, and the bool takes one, which puts the position at 4
// and leaves the two 9s unread.
TEST(WireReader, TracksPositionAndRemainingBytes) {
    Bytes input = {251, 5, 0, 1, 9, 9};
    WireReader reader(input);
    EXPECT_EQ(reader.read_u32(), 5u);
    EXPECT_TRUE(reader.read_bool());
    EXPECT_EQ(reader.position(), 4u);
    EXPECT_EQ(reader.remaining(), 2u);
}

}  // namespace
}  // namespace game
