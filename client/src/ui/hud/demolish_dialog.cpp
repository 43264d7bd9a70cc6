/*
 * Asks for confirmation before a house is demolished. The open flag drives the dialog: one system
 * spawns or despawns it to match, the other handles its buttons and clears the flag. The selected
 * tile supplies the building's name for the title and the coordinates for the message.
 */
#include "ui/hud/demolish_dialog.h"

#include <string>

#include <fmt/format.h>

#include "proto/client_message.h"
#include "ui/hud/houses.h"
#include "ui/hud/overlay.h"
#include "ui/hud/ui_hover.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/widget_kit.h"

namespace client {

using namespace engine::ui;

namespace {

// Falls back to the plain house kind when no tile is selected or the snapshot has no house at that
// tile.
std::string kind_word(const SelectedHouse& selected, const WorldState& world) {
    const game::HouseSnapshot* house =
        selected.tile ? house_at(world.snapshot, selected.tile->first, selected.tile->second) : nullptr;
    return std::string(house_kind_word(house ? house->kind : game::HouseKind::House));
}

}  // namespace

void ensure_demolish_confirm(engine::Commands& commands, engine::Res<HudFlags> hud,
                             engine::Res<SelectedHouse> selected, engine::Res<WorldState> world,
                             engine::Query<engine::Entity, engine::With<DemolishConfirmRoot>> roots) {
    const bool wanted = hud->demolish_open;
    // The check for an existing root keeps a second dialog from being stacked on the first in
    // later frames. The title is composed only here, so it does not follow a selection that
    // changes while the dialog stands.
    if (wanted && roots.is_empty()) {
        engine::EntityCommands root = spawn_overlay_root(commands, 0.6f);
        // A click beside it must not pick another house in the world while it asks about this one.
        root.insert(DemolishConfirmRoot{}, BlocksClicks{});
        root.spawn_child(Node{}, Text{.text = fmt::format("Demolish this {}?", kind_word(*selected, *world)),
                                      .font_size = 24,
                                      .color = theme::text()});
        root.spawn_child(Node{},
                         Text{.text = DEMOLISH_REFUND_TEXT, .font_size = 14, .color = theme::text(0.75f)});
        spawn_button(root, "Demolish", px(220), px(40), 6.0f, 16.0f)
            .insert(DemolishAction::Demolish, BlocksClicks{});
        spawn_button(root, "Cancel", px(220), px(40), 6.0f, 16.0f)
            .insert(DemolishAction::Cancel, BlocksClicks{});
    } else if (!wanted) {
        for (const engine::Entity root : roots) commands.entity(root).despawn();
    }
}

void demolish_confirm_system(
    engine::Query<const Interaction&, const DemolishAction&, engine::Changed<Interaction>> buttons,
    engine::ResMut<HudFlags> hud, engine::ResMut<SelectedHouse> selected, engine::ResMut<NetClient> net) {
    for (const auto& [state, action] : buttons) {
        if (state != Interaction::Pressed) continue;
        if (action == DemolishAction::Demolish) {
            // The tile is copied out before the selection is reset, and without one no message is
            // sent.
            if (const auto tile = selected.get().tile)
                net->send(game::ClientMessage::DemolishHouse{tile->first, tile->second});
            selected->tile.reset();
        }
        // Both buttons end here. Clearing the flag does not remove the dialog itself; that happens
        // when ensure_demolish_confirm next runs.
        hud->demolish_open = false;
    }
}

}  // namespace client
