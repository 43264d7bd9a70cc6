/*
 * Plain value records that server messages carry: characters, mobs, houses, shop stock, and the
 * snapshot that gathers the world ones. The codec fills a record in place by walking its
 * wire_fields, so the initializers here only hold until each field listed there is read. Equality
 * is memberwise through the defaulted operators, which makes a record holding a NaN float unequal
 * to itself. Decoding charges memory by sizeof, so a field added here also uses up more of the
 * decode budget.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "equipment/equipment_map.h"
#include "equipment/stats.h"
#include "inventory/inventory.h"
#include "proto/types.h"

namespace game {

// Maps decode into hash maps (and the flat EquipmentMap) whose order means nothing: sort when an order
// matters.

// --- world snapshot records ---

struct CharacterSnapshot {
    std::string key;
    std::string account;
    std::string name;
    std::string class_;
    uint32_t level = 0;
    int32_t xp = 0;
    Vec2 position;
    Vec2 direction;
    float facing = 0.0f;
    int32_t health = 0;
    int32_t max_health = 0;
    // An absent end is not the same as 0.0: the two compare unequal and are written with different
    // option markers.
    std::optional<double> food_buff_end;  // UNIX seconds
    bool seated = false;
    bool near_campfire = false;
    EquipmentMap equipment;

    bool operator==(const CharacterSnapshot&) const = default;
};

struct MobSnapshot {
    uint32_t id = 0;
    std::string name;
    MobKind kind = MobKind::Skeleton;
    Vec2 position;
    float facing = 0.0f;
    int32_t health = 0;
    int32_t max_health = 0;
    // Signed here but unsigned in CharacterSnapshot. The type picks read_i32 or read_u32 in the
    // codec, so changing it means changing encoder and decoder together.
    int32_t level = 0;

    bool operator==(const MobSnapshot&) const = default;
};

struct NpcSnapshot {
    std::string id;
    std::string name;
    uint32_t level = 0;
    Vec2 position;
    float facing = 0.0f;
    bool has_shop = false;

    bool operator==(const NpcSnapshot&) const = default;
};

struct CorpseSnapshot {
    uint32_t id = 0;
    MobKind kind = MobKind::Skeleton;
    std::string name;
    Vec2 position;
    std::string killer;
    std::vector<ItemStack> items;
    int64_t coins = 0;

    bool operator==(const CorpseSnapshot&) const = default;
};

struct ChestSnapshot {
    Vec2 position;
    Inventory items;
    int64_t coins = 0;

    bool operator==(const ChestSnapshot&) const = default;
};

struct HouseSnapshot {
    int32_t tx = 0;  // first (smallest) column
    int32_t ty = 0;  // first (smallest) row
    HouseKind kind = HouseKind::House;
    HouseFacing facing = HouseFacing::South;
    std::string owner;
    std::string placed_by;

    bool operator==(const HouseSnapshot&) const = default;
};

struct DepletedNode {
    int32_t tx = 0;
    int32_t ty = 0;
    float remaining_secs = 0.0f;

    bool operator==(const DepletedNode&) const = default;
};

struct ChatEntry {
    std::string sender;
    std::string text;
    int64_t time = 0;  // UNIX seconds

    bool operator==(const ChatEntry&) const = default;
};

// Equality ignores the iteration order of the maps but not that of the vectors: two snapshots
// listing the same houses in a different order are unequal.
struct WorldSnapshot {
    std::unordered_map<std::string, CharacterSnapshot> characters;  // by character key
    // The map key is read before the record, and the decoder does not compare it with the id
    // inside. If a key repeats, the later record overwrites the earlier one.
    std::unordered_map<uint32_t, MobSnapshot> mobs;
    std::unordered_map<std::string, NpcSnapshot> npcs;
    std::vector<ChatEntry> chat_log;
    std::vector<DepletedNode> depleted_nodes;
    std::vector<HouseSnapshot> houses;
    // Absent differs from a chest that is present with no items and 0 coins.
    std::optional<ChestSnapshot> chest;
    std::unordered_map<uint32_t, CorpseSnapshot> corpses;
    bool full = false;
    uint64_t houses_rev = 0;
    uint64_t chest_rev = 0;

    bool operator==(const WorldSnapshot&) const = default;
};

// --- list records of server messages ---

struct CharacterSummary {
    std::string name;
    std::string class_;
    uint32_t level = 0;
    EquipmentMap equipment;

    bool operator==(const CharacterSummary&) const = default;
};

struct AdminAccountInfo {
    std::string name;
    bool is_admin = false;
    uint64_t character_count = 0;

    bool operator==(const AdminAccountInfo&) const = default;
};

// An item name key and a count.
using ItemCost = std::pair<std::string, int32_t>;

struct StockEntry {
    std::string item_name;
    int32_t cost_copper = 0;
    bool buyable = false;
    std::vector<ItemCost> cost_items;  // empty: the price is cost_copper

    bool operator==(const StockEntry&) const = default;
};

struct BuybackEntry {
    std::string item_name;
    int32_t amount = 0;
    int32_t cost_copper = 0;

    bool operator==(const BuybackEntry&) const = default;
};

}  // namespace game
