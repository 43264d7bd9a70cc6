/*
 * Keeps the demolish button in step with the selected house and opens the dialog when it is
 * pressed. ensure_house_panel compares the selection with the world snapshot and spawns or removes
 * the panel; house_panel_system reacts to the button and sets a flag in HudFlags. Neither sends a
 * request, and both look the house up again by its tile, so no pointer into the snapshot is kept
 * between runs.
 */
#include "ui/hud/house_panel.h"

#include <string>

#include <fmt/format.h>

#include "ui/hud/houses.h"
#include "ui/hud/ui_hover.h"
#include "ui/widgets/theme.h"
#include "world/game_entity.h"

namespace client {

using namespace engine::ui;

namespace {

// Used for both the button's width and the panel's margin, which must agree for the panel to stay
// centred.
constexpr float BUTTON_WIDTH = 170.0f;

// The selected house when it is the player's own.
const game::HouseSnapshot* own_selected(const SelectedHouse& selected, const WorldState& world,
                                        const Session& session) {
    if (!selected.tile) return nullptr;
    const game::HouseSnapshot* house = house_at(world.snapshot, selected.tile->first, selected.tile->second);
    return house && is_own_house(*house, session.account) ? house : nullptr;
}

void spawn_house_panel(engine::Commands& commands, game::HouseKind kind) {
    // A left inset of 50% puts the panel's left edge on the middle of the screen, and the margin
    // of -85 pixels pulls it back by half of the 170-pixel button.
    commands
        .spawn(HousePanel{}, GameEntity{},
               Node{.position_type = PositionType::Absolute,
                    .inset = {.left = percent(50), .bottom = px(96)},
                    .margin = Edges{px(-BUTTON_WIDTH / 2), px(0), px(0), px(0)}})
        .spawn_child(DemolishButton{}, BlocksClicks{}, Interaction::None,
                     Node{.justify_content = JustifyContent::Center,
                          .align_items = AlignItems::Center,
                          .width = px(BUTTON_WIDTH),
                          .height = px(38),
                          .border = Edges::all(px(1))},
                     BorderRadius{CornerRadii::all(6)}, BackgroundColor{theme::BUTTON},
                     BorderColor{theme::BORDER})
        .spawn_child(Node{}, Text{.text = fmt::format("Demolish {}", house_kind_name(kind)),
                                  .font_size = 15,
                                  .color = theme::text()});
}

}  // namespace

void ensure_house_panel(engine::Commands& commands, engine::ResMut<SelectedHouse> selected,
                        engine::Res<WorldState> world, engine::Res<Session> session,
                        engine::Query<engine::Entity, engine::With<HousePanel>> panels) {
    const game::HouseSnapshot* house = nullptr;
    if (const auto& tile = selected.get().tile) {
        house = house_at(world->snapshot, tile->first, tile->second);
        // Clearing the tile keeps a vanished house from staying selected; the null house then also
        // makes the panel go away below.
        if (!house) selected->tile.reset();
    }
    // Another player's house stays selected, without a panel.
    const bool shown = house && is_own_house(*house, session->account);
    // This runs repeatedly, so the check for an existing panel is what prevents a second one from
    // being spawned on top.
    if (shown && panels.is_empty()) {
        spawn_house_panel(commands, house->kind);
    } else if (!shown) {
        for (const engine::Entity panel : panels) commands.entity(panel).despawn();
    }
}

void house_panel_system(
    engine::Query<const Interaction&, engine::With<DemolishButton>, engine::Changed<Interaction>> buttons,
    engine::Res<SelectedHouse> selected, engine::Res<WorldState> world, engine::Res<Session> session,
    engine::ResMut<HudFlags> hud) {
    for (const Interaction state : buttons) {
        if (state != Interaction::Pressed) continue;
        // Ownership is checked again because the selection or the snapshot may have changed since
        // the panel was built. The flag is written only when it is not yet set.
        if (own_selected(*selected, *world, *session) && !hud.get().demolish_open) hud->demolish_open = true;
    }
}

}  // namespace client
