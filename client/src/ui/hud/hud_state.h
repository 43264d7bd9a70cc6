#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "inventory/inventory.h"
#include "proto/records.h"

namespace client {

// The stock of the last vendor that answered.
struct VendorShop {
    std::string npc_id;
    std::vector<game::StockEntry> stock;
    std::vector<game::BuybackEntry> buyback;
    uint64_t rev = 0;
};

// The contents of the last corpse opened; `open` is set on every reply and never cleared.
struct CorpseLootState {
    bool open = false;
    uint32_t corpse_id = 0;
    std::vector<game::ItemStack> items;
    int64_t coins = 0;
    uint64_t rev = 0;
};

// The contents of the last house chest opened; `open` is set on every reply and never cleared.
struct HouseChestState {
    bool open = false;
    int32_t tx = 0;
    int32_t ty = 0;
    std::optional<game::Inventory> items;
    int64_t coins = 0;
    uint64_t rev = 0;
};

// The house shown in the house panel.
struct SelectedHouse {
    std::optional<std::pair<int32_t, int32_t>> tile;
};

}  // namespace client
