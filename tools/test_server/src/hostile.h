#pragma once
// What a broken or hostile server sends a client in the world: random but well-formed messages (random
// counts, extreme and negative numbers, NaN and infinite floats, unknown item and mob names, empty and
// 10 kB texts, entities that appear and vanish on every snapshot) and now and then a malformed frame.
// Everything comes from one seeded generator, so a seed replays the same stream.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "proto/server_message.h"
#include "scenario.h"

namespace test_server {

// The largest payload a client takes; a longer frame is malformed.
inline constexpr size_t CLIENT_PAYLOAD_LIMIT = 1'048'576;

struct HostileConfig {
    uint64_t seed = 1;
    // On average one tick in this many ends with a malformed frame; 0: never.
    uint32_t malformed_one_in = 100;
};

// One tick's extra frames, each whole on the wire; a malformed frame comes last and ends the stream.
struct HostileTick {
    std::vector<std::vector<uint8_t>> frames;
    std::optional<std::vector<uint8_t>> malformed;
};

// A random message that encodes within the client's frame limit and decodes again.
game::ServerMessage random_message(std::mt19937_64& rng, const Conversation& talk);

// A frame (header and payload) that no client can take: a length over the limit, or a payload that does not
// decode (random bytes, a message cut short, a text that is no UTF-8, nothing at all).
std::vector<uint8_t> malformed_frame(std::mt19937_64& rng);

HostileTick hostile_tick(std::mt19937_64& rng, const Conversation& talk, const HostileConfig& config);

}  // namespace test_server
