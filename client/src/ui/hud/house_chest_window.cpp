/*
 * Builds the house chest window from top to bottom in spawn order: intro, pot row, coin buttons,
 * slots and hint. It reads the chest and player state once and keeps nothing, so later changes
 * need a new build.
 */
#include "ui/hud/house_chest_window.h"

#include <fmt/format.h>

#include "engine/ui/components.h"
#include "items/coins.h"
#include "ui/hud/chest_window.h"
#include "ui/hud/item_slots.h"

namespace client {

using namespace engine::ui;

namespace {

constexpr size_t HOUSE_CHEST_ROWS = 2;

}  // namespace

void build_house_chest_content(engine::Commands& commands, engine::Entity content,
                               const HouseChestState& chest, const PlayerData& player,
                               engine::AssetServer& server) {
    if (!chest.items) return;
    engine::EntityCommands body = commands.entity(content);
    spawn_item_text(body, "Only you can open this chest.", 12, item_text::INTRO, 0, 4);
    engine::EntityCommands pot = spawn_pot_row(body, chest.coins, 12, server);
    // The purse is added to the pot's row instead of the body, which puts the two amounts
    // together.
    spawn_item_text(pot, fmt::format("Purse: {}", game::format_coins(player.coins)), 11,
                    item_text::SECONDARY);
    spawn_coin_rows(body, /*house=*/true);
    // The slots sit inside a pane marked HouseChestPane, which held_drop_system accepts as a
    // target just like the tiles.
    engine::EntityCommands pane = spawn_drop_pane<HouseChestPane>(body);
    spawn_slot_rows<HouseChestSlot>(pane, HOUSE_CHEST_ROWS, chest.items->slots, server);
    spawn_item_text(body, "drag items here to store - click a slot to take out", 11, item_text::HINT, 6);
}

}  // namespace client
