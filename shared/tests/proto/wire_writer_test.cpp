/*
 * Checks the bytes WireWriter produces. The table test runs each write function on a new writer
 * and compares the whole output, concentrating on the values where the encoding changes width; a
 * separate test covers a text long enough to need a wider length.
 */
#include "proto/wire_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "common/bytes.h"

namespace game {
namespace {

using test::Bytes;

// The write function may make several calls on the one writer; expected is then their joined
// output, as in the bools row.
struct WriteCase {
    std::string name;
    std::function<void(WireWriter&)> write;
    Bytes expected;
};

// 250 is the last value that fits in one byte, because 251 and up serve as markers; 251 itself
// becomes {251, 251, 0}. Signed values are zigzag coded first, n to 2n and negative n to -2n - 1,
// so 125 gives 250 and stays at one byte while -126 gives 251 and takes three.
TEST(WireWriter, WritesEachValueInItsShortestForm) {
    const WriteCase cases[] = {
        {"u64 250", [](WireWriter& w) { w.write_u64(250); }, {250}},
        {"u64 251", [](WireWriter& w) { w.write_u64(251); }, {251, 251, 0}},
        {"u64 65535", [](WireWriter& w) { w.write_u64(65'535); }, {251, 255, 255}},
        {"u64 65536", [](WireWriter& w) { w.write_u64(65'536); }, {252, 0, 0, 1, 0}},
        {"u64 2^32-1", [](WireWriter& w) { w.write_u64(4'294'967'295); }, {252, 255, 255, 255, 255}},
        {"u64 2^32", [](WireWriter& w) { w.write_u64(4'294'967'296); }, {253, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"u32 max",
         [](WireWriter& w) { w.write_u32(std::numeric_limits<uint32_t>::max()); },
         {252, 255, 255, 255, 255}},
        {"i32 0", [](WireWriter& w) { w.write_i32(0); }, {0}},
        {"i32 -1", [](WireWriter& w) { w.write_i32(-1); }, {1}},
        {"i32 1", [](WireWriter& w) { w.write_i32(1); }, {2}},
        {"i32 -2", [](WireWriter& w) { w.write_i32(-2); }, {3}},
        {"i32 125", [](WireWriter& w) { w.write_i32(125); }, {250}},
        {"i32 -126", [](WireWriter& w) { w.write_i32(-126); }, {251, 251, 0}},
        {"i32 min",
         [](WireWriter& w) { w.write_i32(std::numeric_limits<int32_t>::min()); },
         {252, 255, 255, 255, 255}},
        {"i32 max",
         [](WireWriter& w) { w.write_i32(std::numeric_limits<int32_t>::max()); },
         {252, 254, 255, 255, 255}},
        {"i64 min",
         [](WireWriter& w) { w.write_i64(std::numeric_limits<int64_t>::min()); },
         {253, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"i64 max",
         [](WireWriter& w) { w.write_i64(std::numeric_limits<int64_t>::max()); },
         {253, 254, 255, 255, 255, 255, 255, 255, 255}},
        {"f32 1.0", [](WireWriter& w) { w.write_f32(1.0f); }, {0, 0, 128, 63}},
        {"f64 1.5", [](WireWriter& w) { w.write_f64(1.5); }, {0, 0, 0, 0, 0, 0, 248, 63}},
        {"bools",
         [](WireWriter& w) {
             w.write_bool(true);
             w.write_bool(false);
         },
         {1, 0}},
        {"text counts bytes", [](WireWriter& w) { w.write_text("\xC3\xA9"); }, {2, 195, 169}},
        {"empty text", [](WireWriter& w) { w.write_text(""); }, {0}},
    };
    for (const WriteCase& c : cases) {
        WireWriter writer;
        c.write(writer);
        EXPECT_EQ(writer.bytes(), c.expected) << c.name;
    }
}

// The length 300 is 44 + 1 * 256, hence 251, 44, 1 ahead of the letters, and 3 + 300 = 303 bytes
// in total.
TEST(WireWriter, LongTextLengthUsesTheTwoByteForm) {
    WireWriter writer;
    writer.write_text(std::string(300, 'a'));
    Bytes bytes = writer.take();
    // Stops the test on a wrong size, so that begin() + 4 below can't run past the end of a short
    // result.
    ASSERT_EQ(bytes.size(), 303u);
    EXPECT_EQ((Bytes{bytes.begin(), bytes.begin() + 4}), (Bytes{251, 44, 1, 'a'}));
}

}  // namespace
}  // namespace game
