#pragma once
// The benchmark-scale world: one deterministic snapshot of realistic shape that the decode benchmark, the
// client's frame benchmarks and a few tests share. Not part of the shipped client.
#include <cstdint>
#include <vector>

#include "proto/records.h"

namespace bench {

inline constexpr int BENCH_CHARACTERS = 200;
inline constexpr int BENCH_MOBS = 500;
inline constexpr int BENCH_NPCS = 60;
inline constexpr int BENCH_CORPSES = 100;
inline constexpr int BENCH_HOUSES = 50;
inline constexpr int BENCH_DEPLETED_NODES = 40;
inline constexpr int BENCH_CHAT_LINES = 100;
inline constexpr int BENCH_CHEST_SLOTS = 15;

// The wall-clock second the snapshot is taken at; food buffs and chat lines are stamped around it.
inline constexpr double BENCH_NOW = 1'750'000'000.0;

// A full snapshot: 200 characters ("account:name" keys, names of 5 to 15 bytes, a few with a two-byte
// letter, six pieces of real gear each, 40 % with a food buff, a few seated or by the campfire), 500 mobs of
// all twelve kinds, 60 NPCs (half with a shop), 100 corpses with 0 to 3 stacks, 50 houses of every kind
// and facing, a full shared chest, 40 depleted nodes and 100 chat lines of 2 to 14 words. Everyone stands
// on land and faces a yaw in [-pi, pi]. The same seed gives the same world.
game::WorldSnapshot make_bench_world(uint32_t seed = 1);

// The next snapshot 0.2 s later, as a live server sends it: not full, characters and mobs a small step
// further (turning back at the shore), health drifting; the rest unchanged. `step` counts from 1.
void step_bench_world(game::WorldSnapshot& world, uint32_t step);

// The encoded ServerMessage::WorldState of make_bench_world().
std::vector<uint8_t> bench_world_payload();

}  // namespace bench
