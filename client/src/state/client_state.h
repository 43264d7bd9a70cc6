#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "equipment/stats.h"
#include "inventory/inventory.h"
#include "proto/records.h"
#include "proto/types.h"

namespace client {

// A tile position (tx, ty) of the map.
using Tile = std::pair<int32_t, int32_t>;

// The last world snapshot as the dispatcher stored it.
struct WorldState {
    game::WorldSnapshot snapshot;
    uint64_t rev = 0;
    bool received = false;
};

// The own character's goods.
struct PlayerData {
    std::optional<game::Inventory> inventory;
    game::EquipmentMap equipment;
    game::Stats stats;
    int64_t coins = 0;
    bool dirty = false;
};

// Resource nodes that are used up; replaced as a whole from every snapshot.
struct DepletedNodes {
    std::set<Tile> tiles;
};

// The running gather; tx, ty and duration_secs mean something only while started is set.
struct GatherProgress {
    std::optional<std::chrono::steady_clock::time_point> started;
    int32_t tx = 0;
    int32_t ty = 0;
    float duration_secs = 0.0f;
};

struct CurrentTarget {
    game::TargetType target_type = game::TargetType::None;
    std::string target_id;
};

}  // namespace client
