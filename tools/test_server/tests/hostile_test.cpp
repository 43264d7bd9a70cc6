/*
 * Checks generated server traffic that is meant to strain a client: valid messages with extreme
 * contents, and frames that must not decode. Each random engine gets a fixed seed, so a failing
 * run repeats with the same draws. Valid messages are encoded and decoded again while flags note
 * which extremes turned up. Malformed frames are split into header and payload, and the decoder
 * must answer the payload with an error.
 */
#include "hostile.h"

#include <cmath>
#include <variant>

#include <gtest/gtest.h>

#include "proto/framing.h"
#include "proto/overloaded.h"
#include "proto/wire.h"

namespace test_server {
namespace {

// Sets the two names by hand, without a World or a login; all other fields keep their defaults.
Conversation in_world() {
    Conversation talk;
    talk.account = "ann";
    talk.character = "Prof";
    return talk;
}

// The engine lives through all ticks while the conversation is made anew for each, so the engine
// carries the state forward. A tick's malformed frame, if it has one, follows its valid frames.
std::vector<std::vector<uint8_t>> stream(uint64_t seed, int ticks) {
    std::mt19937_64 rng(seed);
    const HostileConfig config{seed, 5};
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < ticks; ++i) {
        HostileTick t = hostile_tick(rng, in_world(), config);
        frames.insert(frames.end(), t.frames.begin(), t.frames.end());
        if (t.malformed) frames.push_back(*t.malformed);
    }
    return frames;
}

TEST(Hostile, a_seed_replays_the_same_stream_and_another_seed_differs) {
    EXPECT_EQ(stream(7, 40), stream(7, 40));
    EXPECT_NE(stream(7, 40), stream(8, 40));
}

// Every message is one a client must take: it fits a frame and decodes. Between them they carry what
// breaks careless code.
TEST(Hostile, messages_are_well_formed_and_carry_extremes) {
    std::mt19937_64 rng(3);
    // The flags only go from false to true and are judged together after the loop, since no single
    // message has to carry an extreme.
    bool nan = false, infinite = false, negative = false, huge_text = false, empty_text = false,
         big_world = false, unknown_item = false;
    for (int i = 0; i < 1500; ++i) {
        const game::ServerMessage m = random_message(rng, in_world());
        const auto payload = game::encode_server_message(m);
        ASSERT_LE(payload.size(), CLIENT_PAYLOAD_LIMIT);
        const auto decoded = game::decode_server_message(payload);
        ASSERT_TRUE(std::holds_alternative<game::Decoded<game::ServerMessage>>(decoded));
        std::visit(game::Overloaded{
                       [&](const game::ServerMessage::WorldState& w) {
                           // Either count is enough: 21 mobs without a character is big, 20 mobs
                           // with 10 characters is not.
                           big_world |= w.data.mobs.size() > 20 || w.data.characters.size() > 10;
                           for (const auto& [id, mob] : w.data.mobs) {
                               nan |= std::isnan(mob.position.x) || std::isnan(mob.facing);
                               infinite |= std::isinf(mob.position.y) || std::isinf(mob.facing);
                               negative |= mob.health < 0;
                               empty_text |= mob.name.empty();
                               huge_text |= mob.name.size() > 10'000;
                           }
                       },
                       [&](const game::ServerMessage::GatherEnd& g) {
                           unknown_item |= g.item == "Unobtainium";
                       },
                       [](const auto&) {},
                   },
                   m.value);
    }
    EXPECT_TRUE(nan && infinite && negative && huge_text && empty_text && big_world && unknown_item);
}

TEST(Hostile, malformed_frames_never_decode) {
    std::mt19937_64 rng(11);
    for (int i = 0; i < 500; ++i) {
        const auto frame = malformed_frame(rng);
        ASSERT_GE(frame.size(), game::FRAME_HEADER_SIZE);
        // first<N>() needs at least N elements, which the size check just before ensures.
        const uint32_t len = game::frame_length(std::span(frame).first<game::FRAME_HEADER_SIZE>());
        if (len > CLIENT_PAYLOAD_LIMIT) continue;  // over the limit: the client never reads the payload
        // Header and byte count agree from here on, so a decoding error comes from the payload's
        // content and not from a frame cut short.
        ASSERT_EQ(frame.size(), game::FRAME_HEADER_SIZE + len);
        const auto payload = std::span(frame).subspan(game::FRAME_HEADER_SIZE);
        EXPECT_TRUE(std::holds_alternative<game::WireError>(game::decode_server_message(payload)));
    }
}

}  // namespace
}  // namespace test_server
