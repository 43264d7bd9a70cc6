#pragma once
// The pieces every item window is built from: the role components that mark slot tiles, drop panes, coin
// buttons and tooltip sources, the slot tile, the equipment tile and column, and the coin button. The
// pieces only carry data; the click, drop, right-click and tooltip systems act on their components.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_server.h"
#include "engine/ecs/commands.h"
#include "equipment/equip_slot.h"
#include "equipment/equipment_map.h"
#include "inventory/inventory.h"

namespace client {

// --- role components ---

struct InvSlot {
    size_t index = 0;  // 0 to 14
};
struct EquipSlotButton {
    game::EquipSlot slot = game::EquipSlot::MainHand;
};
struct ChestSlot {
    size_t index = 0;  // 0 to 14
};
struct CorpseSlot {
    size_t index = 0;  // position in the corpse's item list
};
struct HouseChestSlot {
    size_t index = 0;  // 0 to 9
};
struct BuybackSlot {
    size_t index = 0;  // position in the vendor's buy-back list
};

// Drop targets around the trade-chest grid, the house-chest grid and on the vendor's Sell tab.
struct ChestPane {};
struct HouseChestPane {};
struct SellPane {};

// Coin buttons: `deposit` for the "Put" row, else "Take"; amounts in copper.
struct ChestCoinButton {
    int64_t amount = 0;
    bool deposit = false;
};
struct HouseChestCoinButton {
    int64_t amount = 0;
    bool deposit = false;
};
// The amount that stands for "All".
inline constexpr int64_t ALL_COINS = std::numeric_limits<int64_t>::max();

// The node shows the item's tooltip while hovered, with `extra` on a line of its own when not empty.
struct TooltipItem {
    std::string item;
    std::string extra;
};

// The alphas of the item windows' texts.
namespace item_text {
inline constexpr float VALUE = 1.0f;  // values, counts, button labels
inline constexpr float CAPTION = 0.8f;
inline constexpr float INTRO = 0.65f;
inline constexpr float SECONDARY = 0.6f;  // secondary values, "Empty."
inline constexpr float HINT = 0.5f;
inline constexpr float EMPTY_LETTER = 0.18f;
}  // namespace item_text

// The first character (one code point) of a text; empty when the text is empty or starts with no valid
// sequence.
std::string_view first_character(std::string_view text);

// --- builders ---

inline constexpr float SLOT_SIZE = 40.0f;

// A bare 40 x 40 tile frame with a pointer state, children centred; the caller adds its role.
engine::EntityCommands spawn_slot_frame(engine::EntityCommands& parent);

// The icon of a known item on a tile, its tooltip (with `extra`) and, for a count above one, the count at
// the bottom right (bottom left with `count_at_left`). False, with nothing added, for an item the table
// does not know.
bool fill_slot_tile(engine::EntityCommands& tile, const std::string& item, int32_t count,
                    engine::AssetServer& server, std::string extra = {}, bool count_at_left = false);

// A small text in a tile's bottom corner, 2 px in from its left or right edge.
void spawn_corner_text(engine::EntityCommands& tile, std::string text, float size, float alpha, bool left);

// A slot tile of an inventory, chest, corpse or house chest: the frame with its role, and the stack's
// icon, count and tooltip when the slot holds a known item. Empty and unknown slots show only the frame.
template <class Role>
void spawn_slot_tile(engine::EntityCommands& parent, Role role, const game::ItemStack* stack,
                     engine::AssetServer& server) {
    engine::EntityCommands tile = spawn_slot_frame(parent);
    tile.insert(role);
    if (stack) fill_slot_tile(tile, stack->name, stack->count, server);
}

// A row of tiles, 3 px apart, with the given bottom margin.
engine::EntityCommands spawn_tile_row(engine::EntityCommands& parent, float margin_bottom = 0);

// Rows of five slot tiles with indices 0 to rows x 5 - 1; slots past the list are empty tiles.
template <class Role>
void spawn_slot_rows(engine::EntityCommands& pane, size_t rows,
                     const std::vector<std::optional<game::ItemStack>>& slots, engine::AssetServer& server) {
    for (size_t row = 0; row < rows; ++row) {
        engine::EntityCommands line = spawn_tile_row(pane, 0);
        for (size_t column = 0; column < 5; ++column) {
            const size_t index = row * 5 + column;
            const game::ItemStack* stack = index < slots.size() && slots[index] ? &*slots[index] : nullptr;
            spawn_slot_tile(line, Role{index}, stack, server);
        }
    }
}

// One equipment tile. An empty off hand mirrors a two-handed main-hand weapon, dimmed; an empty slot
// shows the first letter of its label, faintly.
void equip_tile(engine::EntityCommands& parent, game::EquipSlot slot, const game::EquipmentMap& equipment,
                engine::AssetServer& server);

// A column of equipment tiles, one per slot in order.
void equip_column(engine::EntityCommands& parent, std::span<const game::EquipSlot> slots,
                  const game::EquipmentMap& equipment, engine::AssetServer& server);

// A row of the gold, silver and copper parts of an amount, each an icon and a number; zeros are shown.
// `gap` is the space after the gold and silver numbers, `after_copper` after the copper one.
void spawn_coin_parts(engine::EntityCommands& row, int64_t copper, float icon_size, float gap,
                      float after_copper, engine::AssetServer& server);

// A text line of the item windows: its size, alpha and top and bottom margins.
void spawn_item_text(engine::EntityCommands& parent, std::string_view text, float size, float alpha,
                     float margin_top = 0, float margin_bottom = 0);

// A coin button of the trade chest (`house` false) or the house chest.
void coin_button_impl(engine::EntityCommands& parent, bool deposit, std::string_view label, int64_t amount,
                      bool house);

}  // namespace client
