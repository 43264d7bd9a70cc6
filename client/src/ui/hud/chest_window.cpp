/*
 * Fills the shared chest's window from the world snapshot and provides the pot and coin rows that
 * the house chest's window also uses. The content goes in from top to bottom: intro, pot, coin
 * buttons, item slots, hint. The functions only append nodes, so filling a node twice would double
 * its content.
 */
#include "ui/hud/chest_window.h"

#include <array>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/ui/components.h"
#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;

namespace {

constexpr size_t CHEST_ROWS = 3;

// Amounts count in copper, with 100 to a silver and 10'000 to a gold. "All" passes a constant in
// place of a fixed amount.
constexpr std::array<std::pair<const char*, int64_t>, 5> COIN_BUTTONS{
    {{"1c", 1}, {"10c", 10}, {"1s", 100}, {"1g", 10'000}, {"All", ALL_COINS}}};

}  // namespace

// The row is returned so that the caller can add its own nodes after the coins.
engine::EntityCommands spawn_pot_row(engine::EntityCommands& body, int64_t coins, float after_copper,
                                     engine::AssetServer& server) {
    engine::EntityCommands row =
        body.spawn_child(Node{.align_items = AlignItems::Center, .column_gap = px(4)});
    row.spawn_child(Node{.margin = {px(0), px(4), px(0), px(0)}},
                    Text{.text = "Pot:", .font_size = 13, .color = theme::text(item_text::CAPTION)});
    spawn_coin_parts(row, coins, 16, 8, after_copper, server);
    return row;
}

void spawn_coin_rows(engine::EntityCommands& body, bool house) {
    // The same five buttons are made for both directions; the flag picks the caption and is passed
    // on to each button.
    for (const bool deposit : {true, false}) {
        engine::EntityCommands row = body.spawn_child(Node{
            .align_items = AlignItems::Center, .margin = {px(0), px(0), px(4), px(0)}, .column_gap = px(4)});
        row.spawn_child(Node{.width = px(32)}, Text{.text = fmt::format("{}:", deposit ? "Put" : "Take"),
                                                    .font_size = 12,
                                                    .color = theme::text(item_text::CAPTION)});
        for (const auto& [label, amount] : COIN_BUTTONS) coin_button_impl(row, deposit, label, amount, house);
    }
}

void build_chest_content(engine::Commands& commands, engine::Entity content, const WorldState& world,
                         engine::AssetServer& server) {
    const auto& chest = world.snapshot.chest;
    if (!chest) return;
    engine::EntityCommands body = commands.entity(content);
    spawn_item_text(body, "Shared chest \u2014 everyone sees the same items.", 12, item_text::INTRO, 0, 4);
    spawn_pot_row(body, chest->coins, 0, server);
    spawn_coin_rows(body, /*house=*/false);
    // The slots are spawned under the pane, not the body, so the whole grid lies inside one drop
    // target.
    engine::EntityCommands pane = spawn_drop_pane<ChestPane>(body);
    spawn_slot_rows<ChestSlot>(pane, CHEST_ROWS, chest->items.slots, server);
    spawn_item_text(body, "drag items here to put in - click a slot to take out", 11, item_text::HINT, 6);
}

}  // namespace client
