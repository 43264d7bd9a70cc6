/*
 * Fills the content node from top to bottom with the slot grid and then the purse row, both built
 * by the shared item-slot helpers.
 */
#include "ui/hud/inventory_window.h"

#include "engine/ui/components.h"
#include "ui/hud/item_slots.h"

namespace client {

using namespace engine::ui;

void build_inventory_content(engine::Commands& commands, engine::Entity content, const PlayerData& player,
                             engine::AssetServer& server) {
    // An empty list puts every index past its end, so all 15 tiles come out bare.
    static const std::vector<std::optional<game::ItemStack>> no_slots;
    engine::EntityCommands body = commands.entity(content);
    spawn_slot_rows<InvSlot>(body, INVENTORY_SLOTS / 5, player.inventory ? player.inventory->slots : no_slots,
                             server);
    engine::EntityCommands purse = body.spawn_child(
        Node{.align_items = AlignItems::Center, .margin = {px(0), px(0), px(8), px(0)}, .column_gap = px(4)});
    spawn_coin_parts(purse, player.coins, 18, 10, 0, server);
}

}  // namespace client
