/*
 * Builds item tiles, coin rows and text lines as child nodes of a parent the caller passes in.
 * Slot and equipment tiles share one path: a bare frame is spawned, a role component is put on it,
 * and an icon and a tooltip follow only if the item table knows the item. Nothing is kept between
 * calls, so each result depends on the arguments and the item table alone. The functions returning
 * EntityCommands leave the node open for the caller to extend.
 */
#include "ui/hud/item_slots.h"

#include <array>
#include <string>
#include <utility>

#include "engine/ui/components.h"
#include "items/coins.h"
#include "items/item_def.h"
#include "items/item_table.h"
#include "ui/widgets/item_icon.h"
#include "ui/widgets/theme.h"
#include "utf8/utf8.h"

namespace client {

using namespace engine::ui;

namespace {

constexpr float SLOT_ICON = 30.0f;
constexpr float EQUIP_ICON = 26.0f;
constexpr float DIMMED_ALPHA = 0.35f;

// The item an equipment tile shows, and whether it is the dimmed mirror of a two-handed main hand.
struct ShownItem {
    // Points into the equipment map, so it is good only while that entry stays unchanged; null
    // when there is nothing to show.
    const std::string* key = nullptr;
    bool dimmed = false;
};

// The slot's own entry wins, and only the off hand goes on to look at the main hand. With a known
// two-handed weapon there and no off-hand entry, OffHand yields the weapon's key with `dimmed`
// true; with a one-handed or unknown one it yields a null key.
ShownItem shown_item(game::EquipSlot slot, const game::EquipmentMap& equipment) {
    const auto own = equipment.find(game::equip_slot_key(slot));
    // The own entry is returned without asking the item table, so even an unknown off-hand item
    // keeps the mirror away.
    if (own != equipment.end()) return {&own->second, false};
    if (slot != game::EquipSlot::OffHand) return {};
    const auto main = equipment.find(game::equip_slot_key(game::EquipSlot::MainHand));
    if (main == equipment.end()) return {};
    const game::ItemDef* def = game::item_by_name(main->second);
    return def && def->two_handed ? ShownItem{&main->second, true} : ShownItem{};
}

}  // namespace

// The size counts bytes, so "é" in UTF-8 gives a view of two bytes. The view shares the caller's
// storage and must not outlive it.
std::string_view first_character(std::string_view text) {
    return text.substr(0, utf8::decode_at(text, 0).size);
}

engine::EntityCommands spawn_slot_frame(engine::EntityCommands& parent) {
    return parent.spawn_child(Interaction::None,
                              Node{.justify_content = JustifyContent::Center,
                                   .align_items = AlignItems::Center,
                                   .width = px(SLOT_SIZE),
                                   .height = px(SLOT_SIZE),
                                   .border = Edges::all(px(1))},
                              BorderColor{theme::BORDER}, BackgroundColor{theme::SLOT_BG});
}

engine::EntityCommands spawn_tile_row(engine::EntityCommands& parent, float margin_bottom) {
    return parent.spawn_child(Node{.margin = {px(0), px(0), px(0), px(margin_bottom)}, .column_gap = px(3)});
}

bool fill_slot_tile(engine::EntityCommands& tile, const std::string& item, int32_t count,
                    engine::AssetServer& server, std::string extra, bool count_at_left) {
    const game::ItemDef* def = game::item_by_name(item);
    // Looked up before anything is inserted, which is what leaves the tile untouched on failure.
    if (!def) return false;
    tile.insert(TooltipItem{item, std::move(extra)});
    tile.spawn_child(Node{.width = px(SLOT_ICON), .height = px(SLOT_ICON)},
                     UiImage{server.load<engine::Image>(item_icon_path(def->icon))});
    if (count > 1) spawn_corner_text(tile, std::to_string(count), 12, item_text::VALUE, count_at_left);
    return true;
}

void spawn_corner_text(engine::EntityCommands& tile, std::string text, float size, float alpha, bool left) {
    // Absolute placement takes the text out of the flex flow, so the centred icon does not shift
    // to make room for it.
    Edges corner{.bottom = px(0)};
    (left ? corner.left : corner.right) = px(2);
    tile.spawn_child(Node{.position_type = PositionType::Absolute, .inset = corner},
                     Text{.text = std::move(text), .font_size = size, .color = theme::text(alpha)});
}

void equip_tile(engine::EntityCommands& parent, game::EquipSlot slot, const game::EquipmentMap& equipment,
                engine::AssetServer& server) {
    engine::EntityCommands tile = spawn_slot_frame(parent);
    // Set before the item is looked up, so empty tiles carry their slot too.
    tile.insert(EquipSlotButton{slot});
    const ShownItem shown = shown_item(slot, equipment);
    // A null key (empty slot) and a null definition (unknown item) both end at the letter below.
    const game::ItemDef* def = shown.key ? game::item_by_name(*shown.key) : nullptr;
    if (def) {
        // On a mirrored off hand this names the main-hand weapon.
        tile.insert(TooltipItem{*shown.key, {}});
        tile.spawn_child(Node{.width = px(EQUIP_ICON), .height = px(EQUIP_ICON)},
                         UiImage{server.load<engine::Image>(item_icon_path(def->icon)),
                                 {1, 1, 1, shown.dimmed ? DIMMED_ALPHA : 1.0f}});
        return;
    }
    tile.spawn_child(Node{}, Text{.text = std::string(first_character(game::equip_slot_label(slot))),
                                  .font_size = 12,
                                  .color = theme::text(item_text::EMPTY_LETTER)});
}

void equip_column(engine::EntityCommands& parent, std::span<const game::EquipSlot> slots,
                  const game::EquipmentMap& equipment, engine::AssetServer& server) {
    engine::EntityCommands column =
        parent.spawn_child(Node{.flex_direction = FlexDirection::Column, .row_gap = px(3)});
    for (const game::EquipSlot slot : slots) equip_tile(column, slot, equipment, server);
}

// The amount is split once, and the loop lays out icon and number pairs from the largest coin to
// the smallest.
void spawn_coin_parts(engine::EntityCommands& row, int64_t copper, float icon_size, float gap,
                      float after_copper, engine::AssetServer& server) {
    const game::CoinParts parts = game::split_coins(copper);
    const std::array<std::pair<const char*, int64_t>, 3> coins{
        {{"GoldCoin", parts.gold}, {"SilverCoin", parts.silver}, {"CopperCoin", parts.copper}}};
    for (size_t i = 0; i < coins.size(); ++i) {
        row.spawn_child(Node{.width = px(icon_size), .height = px(icon_size)},
                        UiImage{server.load<engine::Image>(item_icon_path(coins[i].first))});
        // For i = 0 and 1 the next index is below 3, so `gap` applies; for i = 2 it is not, so
        // `after_copper` does. The purse, passing 10 and 0, thus ends flush with its last number.
        const float after = i + 1 < coins.size() ? gap : after_copper;
        row.spawn_child(
            Node{.margin = {px(0), px(after), px(0), px(0)}},
            Text{.text = std::to_string(coins[i].second), .font_size = 13, .color = theme::text()});
    }
}

void spawn_item_text(engine::EntityCommands& parent, std::string_view text, float size, float alpha,
                     float margin_top, float margin_bottom) {
    parent.spawn_child(Node{.margin = {px(0), px(0), px(margin_top), px(margin_bottom)}},
                       Text{.text = std::string(text), .font_size = size, .color = theme::text(alpha)});
}

// The amount goes into the component unchanged, ALL_COINS included; nothing here checks it against
// a balance.
void coin_button_impl(engine::EntityCommands& parent, bool deposit, std::string_view label, int64_t amount,
                      bool house) {
    engine::EntityCommands button = parent.spawn_child(
        Interaction::None,
        Node{.justify_content = JustifyContent::Center,
             .align_items = AlignItems::Center,
             .padding = {px(7), px(7), px(2), px(2)},
             .border = Edges::all(px(1))},
        BorderColor{theme::BORDER}, BorderRadius{CornerRadii::all(4)}, BackgroundColor{theme::BUTTON});
    // Two separate component types let a system query one chest's buttons without meeting the
    // other's.
    if (house)
        button.insert(HouseChestCoinButton{amount, deposit});
    else
        button.insert(ChestCoinButton{amount, deposit});
    button.spawn_child(Node{}, Text{.text = std::string(label), .font_size = 11, .color = theme::text()});
}

}  // namespace client
