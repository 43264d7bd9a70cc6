/*
 * Lays out the Player window's content once, from the equipment and stats passed in. A top row
 * holds a column of five tiles, the paper-doll image and five more tiles; the two hand tiles and
 * the stats line are spawned after it. The image node starts without a picture, and the paper-doll
 * systems find it by its marker to fill it and to read the pointer over it.
 */
#include "ui/hud/player_window.h"

#include <array>

#include <fmt/format.h>

#include "engine/ui/components.h"
#include "equipment/stat_rules.h"
#include "ui/hud/item_slots.h"
#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;
using game::EquipSlot;

namespace {

// The two columns and the hand tiles together must name each slot once; a slot left out of them
// gets no tile in this window.
constexpr std::array<EquipSlot, 5> LEFT_COLUMN{EquipSlot::Head, EquipSlot::Neck, EquipSlot::Back,
                                               EquipSlot::Chest, EquipSlot::Wrists};
constexpr std::array<EquipSlot, 5> RIGHT_COLUMN{EquipSlot::Hands, EquipSlot::Legs, EquipSlot::Feet,
                                                EquipSlot::Finger1, EquipSlot::Finger2};

}  // namespace

// With no health and a maximum of 50 the line starts "HP: 50 / 50". DPS is rounded to one decimal,
// so 2.34 reads 2.3.
std::string stats_line(const game::Stats& stats, std::optional<int32_t> health) {
    return fmt::format("HP: {} / {}   Attack: {}{}   DPS: {:.1f}   Armor: {}",
                       health.value_or(stats.max_health), stats.max_health, stats.base_damage,
                       game::dice_suffix(stats.dice), stats.dps, stats.armor);
}

void build_player_content(engine::Commands& commands, engine::Entity content, const PlayerData& player,
                          engine::AssetServer& server, std::optional<int32_t> health) {
    engine::EntityCommands body = commands.entity(content);
    engine::EntityCommands top =
        body.spawn_child(Node{.align_items = AlignItems::Center, .column_gap = px(3)});
    equip_column(top, LEFT_COLUMN, player.equipment, server);
    // Spawned between the two columns because spawn order sets the place in the row. The
    // Interaction component is what the drag system queries to tell whether the pointer is on the
    // image. At 150 by 200 the node has the same 3:4 shape as the 240 by 320 render, so the figure
    // is not stretched.
    top.spawn_child(PaperdollImage{}, Interaction::None, UiImage{},
                    Node{.width = px(150), .height = px(200), .border = Edges::all(px(1))},
                    BorderColor{theme::BORDER}, BackgroundColor{theme::FIELD_BG});
    equip_column(top, RIGHT_COLUMN, player.equipment, server);

    engine::EntityCommands hands =
        body.spawn_child(Node{.justify_content = JustifyContent::Center, .column_gap = px(3)});
    equip_tile(hands, EquipSlot::MainHand, player.equipment, server);
    equip_tile(hands, EquipSlot::OffHand, player.equipment, server);

    body.spawn_child(Node{}, Text{.text = stats_line(player.stats, health),
                                  .font_size = 13,
                                  .color = theme::text(item_text::CAPTION)});
}

}  // namespace client
