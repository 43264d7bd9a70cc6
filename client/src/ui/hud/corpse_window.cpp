/*
 * Lists what an opened corpse holds, in rows of item tiles. Coins and items are reported
 * separately, so a corpse that held only coins shows both the purse line and "Empty."
 */
#include "ui/hud/corpse_window.h"

#include <algorithm>

#include <fmt/format.h>

#include "items/coins.h"
#include "ui/hud/item_slots.h"

namespace client {

namespace {

constexpr size_t TILES_PER_ROW = 5;

}  // namespace

void build_corpse_content(engine::Commands& commands, engine::Entity content, const CorpseLootState& loot,
                          engine::AssetServer& server) {
    if (!loot.open) return;
    engine::EntityCommands body = commands.entity(content);
    if (loot.coins > 0)
        spawn_item_text(body, fmt::format("Looted {} to your purse.", game::format_coins(loot.coins)), 11,
                        item_text::INTRO, 0, 4);
    // Seven items give one row with indices 0 to 4 and a second with 5 and 6.
    for (size_t first = 0; first < loot.items.size(); first += TILES_PER_ROW) {
        engine::EntityCommands row = spawn_tile_row(body, 3);
        const size_t end = std::min(first + TILES_PER_ROW, loot.items.size());
        // The slot carries the index into the whole item list, not the position in its row.
        for (size_t i = first; i < end; ++i) spawn_slot_tile(row, CorpseSlot{i}, &loot.items[i], server);
    }
    if (loot.items.empty())
        spawn_item_text(body, "Empty.", 12, item_text::SECONDARY);
    else
        spawn_item_text(body, "click an item to take it", 11, item_text::HINT);
}

}  // namespace client
