/*
 * Exercises cut_frames, which takes whole length-prefixed frames off the front of a receive
 * buffer, appends the decoded messages to a batch and counts them against a CutBudget. It returns
 * an error text for a bad frame and nullopt otherwise, also when it stops because bytes are
 * missing or the budget is spent. In those cases the bytes it could not use stay in the buffer, so
 * the tests compare the buffer as well as the batch.
 */
#include "net/frame_cutter.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "proto/framing.h"
#include "proto/wire.h"

namespace client {
namespace {

using game::ServerMessage;

// Puts a four-byte big-endian length in front of the encoded message: PasswordChangeOk becomes 0,
// 0, 0, 1, 7.
std::vector<uint8_t> framed(const ServerMessage& m) {
    std::vector<uint8_t> out;
    game::append_frame(out, game::encode_server_message(m));
    return out;
}

TEST(FrameCutter, complete_frames_are_cut_and_a_partial_one_stays) {
    auto first = framed(ServerMessage::PasswordChangeOk{});
    auto second = framed(ServerMessage::LoginFail{"no"});
    auto third = framed(ServerMessage::ConnectFail{"later"});
    std::vector<uint8_t> buf = first;
    buf.insert(buf.end(), second.begin(), second.end());
    // Five bytes are the whole length field and one payload byte, so the cutter knows how much is
    // still to come and must wait.
    buf.insert(buf.end(), third.begin(), third.begin() + 5);

    std::vector<ServerMessage> batch;
    CutBudget budget;
    EXPECT_EQ(cut_frames(buf, batch, budget), std::nullopt);
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[1], ServerMessage(ServerMessage::LoginFail{"no"}));
    EXPECT_EQ(buf, std::vector<uint8_t>(third.begin(), third.begin() + 5));

    buf.insert(buf.end(), third.begin() + 5, third.end());
    // The batch still holds the first two messages; cut_frames appends to it, which gives three.
    EXPECT_EQ(cut_frames(buf, batch, budget), std::nullopt);
    EXPECT_EQ(batch.size(), 3u);
    EXPECT_TRUE(buf.empty());
}

TEST(FrameCutter, bytes_after_the_message_inside_its_frame_are_ignored) {
    // PasswordChangeOk (7) and two stray bytes inside the same frame.
    const std::vector<uint8_t> payload{7, 99, 98};
    std::vector<uint8_t> buf;
    // The frame length is 3, so the next frame would start after the stray bytes and not where
    // decoding stopped.
    game::append_frame(buf, payload);
    std::vector<ServerMessage> batch;
    CutBudget budget;
    EXPECT_EQ(cut_frames(buf, batch, budget), std::nullopt);
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0], ServerMessage(ServerMessage::PasswordChangeOk{}));
}

TEST(FrameCutter, broken_frames_give_their_error_texts) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string error;
    };
    // A frame of one byte per empty slot, which would take far more memory decoded than it may.
    ServerMessage::PlayerData hollow;
    hollow.inventory.slots.resize(500'000);
    const std::vector<uint8_t> empty_slots = framed(hollow);
    // The first length is 0x00100001, or 1,048,577, one above the largest accepted, and is refused
    // with no payload present. The sizes in the texts leave out the length field, hence the size
    // minus 4 in the last case.
    const Case cases[] = {
        {{0x00, 0x10, 0x00, 0x01}, "frame length over cap"},
        {{0x00, 0x00, 0x00, 0x00}, "undecodable frame (0 B): UnexpectedEnd { additional: 1 }"},
        {{0x00, 0x00, 0x00, 0x01, 34},
         "undecodable frame (1 B): " + game::to_text(game::variant_out_of_range(34, 34))},
        {{0x00, 0x00, 0x00, 0x02, 6, 2}, "undecodable frame (2 B): InvalidBooleanValue(2)"},
        {empty_slots, fmt::format("undecodable frame ({} B): {}", empty_slots.size() - 4,
                                  game::to_text(game::memory_budget_spent(game::DECODE_MEMORY_BUDGET)))},
    };
    for (const auto& c : cases) {
        // A good frame goes first to show that it is still removed from the buffer when the one
        // behind it fails.
        std::vector<uint8_t> buf = framed(ServerMessage::PasswordChangeOk{});
        buf.insert(buf.end(), c.bytes.begin(), c.bytes.end());
        std::vector<ServerMessage> batch;
        CutBudget budget;
        EXPECT_EQ(cut_frames(buf, batch, budget), c.error);
        EXPECT_EQ(buf, c.bytes) << "the bad frame stays buffered";
    }
    // A maximal length is still allowed: the frame just waits for its bytes.
    std::vector<uint8_t> max_len = {0x00, 0x10, 0x00, 0x00, 1};
    std::vector<ServerMessage> batch;
    CutBudget budget;
    EXPECT_EQ(cut_frames(max_len, batch, budget), std::nullopt);
}

TEST(FrameCutter, a_spent_budget_leaves_the_later_frames_buffered) {
    struct Case {
        const char* name;
        CutBudget budget;
        size_t cut;
    };
    const std::vector<uint8_t> one = framed(ServerMessage::PasswordChangeOk{});
    // A budget holds a frame count, then an amount of memory. It is checked before a frame is cut,
    // not against that frame's size, so one byte of memory still lets one frame through.
    const Case cases[] = {
        {"two frames", {2, 1u << 20}, 2},
        {"memory for one frame: it is decoded whole", {5, 1}, 1},
        {"nothing left", {0, 1u << 20}, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buf;
        for (int i = 0; i < 5; ++i) buf.insert(buf.end(), one.begin(), one.end());
        std::vector<ServerMessage> batch;
        // cut_frames uses up the budget it is given, so each case works on a copy.
        CutBudget budget = c.budget;
        EXPECT_EQ(cut_frames(buf, batch, budget), std::nullopt) << c.name;
        EXPECT_EQ(batch.size(), c.cut) << c.name;
        // A frame here is 5 bytes, so cutting two of five leaves 3 * 5 = 15.
        EXPECT_EQ(buf.size(), (5 - c.cut) * one.size()) << c.name;
        EXPECT_TRUE(budget.spent()) << c.name;
    }
}

}  // namespace
}  // namespace client
