/*
 * Builds the action bar and keeps its first slot working. The spawn function marks that slot and
 * its image with components, and the two systems find them again through those markers. One system
 * reloads the image from the player's equipment, the other turns presses into attack messages.
 */
#include "ui/hud/action_bar.h"

#include "equipment/stat_rules.h"
#include "proto/client_message.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/ui_hover.h"
#include "ui/widgets/item_icon.h"
#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;

void spawn_actionbar(engine::EntityCommands& parent, engine::AssetServer& server) {
    // Pinning both the left and the right edge stretches the bar across its parent, which lets the
    // centring place the slots in the middle.
    engine::EntityCommands bar =
        parent.spawn_child(Node{.position_type = PositionType::Absolute,
                                .justify_content = JustifyContent::Center,
                                .inset = {.left = px(0), .right = px(0), .bottom = px(6)},
                                .column_gap = px(6)});
    for (int i = 0; i < ACTIONBAR_SLOTS; ++i) {
        engine::EntityCommands slot =
            bar.spawn_child(Node{.justify_content = JustifyContent::Center,
                                 .align_items = AlignItems::Center,
                                 .width = px(40),
                                 .height = px(40),
                                 .border = Edges::all(px(1))},
                            BorderColor{theme::BORDER}, BackgroundColor{theme::SLOT_BG});
        // The remaining slots get no interaction or marker, so they are plain boxes that the click
        // system never matches.
        if (i != 0) continue;
        slot.insert(Interaction::None, BlocksClicks{}, ActionbarAttack{}, TooltipText{ATTACK_TOOLTIP});
        slot.spawn_child(ActionbarIcon{}, Node{.width = px(30), .height = px(30)},
                         UiImage{server.load<engine::Image>(item_icon_path("Fist01"))});
    }
}

void actionbar_icon_system(
    engine::Res<PlayerData> player, engine::ResMut<engine::AssetServer> server,
    engine::Query<engine::Entity, engine::With<ActionbarIcon>, engine::Changed<ActionbarIcon>> fresh,
    engine::Query<UiImage&, engine::With<ActionbarIcon>> icons) {
    // A newly spawned icon counts as changed. Without that test it would keep the fist until the
    // player's data next changed.
    if (!player.is_changed() && fresh.is_empty()) return;
    const std::string path = item_icon_path(game::main_hand_weapon_image(player->equipment));
    for (UiImage& icon : icons) icon.image = server->load<engine::Image>(path);
}

void actionbar_click_system(
    engine::Query<const Interaction&, engine::With<ActionbarAttack>, engine::Changed<Interaction>> slots,
    engine::ResMut<NetClient> net) {
    for (const Interaction state : slots) {
        // Hovering and releasing also change the state, so only the change to pressed may send.
        if (state == Interaction::Pressed) net->send(game::ClientMessage::AttackTarget{});
    }
}

}  // namespace client
