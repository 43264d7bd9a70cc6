#pragma once
// What the world benchmarks need of a busy island: 50 houses of every kind and facing on valid plots and
// 40 depleted resource nodes, the same on every run.
#include <set>

#include "proto/records.h"
#include "state/client_state.h"

namespace world_bench {

game::WorldSnapshot island_snapshot();

// The depleted nodes of a snapshot as the dispatcher keeps them.
std::set<client::Tile> depleted_tiles(const game::WorldSnapshot& snapshot);

}  // namespace world_bench
