#pragma once
// The house panel: while one of the player's own houses is selected, a "Demolish ..." button at the
// bottom centre, which opens the demolish dialog.

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_state.h"

namespace client {

struct HousePanel {};
struct DemolishButton {};

// Every frame in the world: a selection whose house left the snapshot is dropped; the panel stands while
// the selected house is the player's own, built once with its kind in the label.
void ensure_house_panel(engine::Commands& commands, engine::ResMut<SelectedHouse> selected,
                        engine::Res<WorldState> world, engine::Res<Session> session,
                        engine::Query<engine::Entity, engine::With<HousePanel>> panels);

// Every frame in the world: the pressed button opens the dialog, if the selected house is still the
// player's own.
void house_panel_system(engine::Query<const engine::ui::Interaction&, engine::With<DemolishButton>,
                                      engine::Changed<engine::ui::Interaction>>
                            buttons,
                        engine::Res<SelectedHouse> selected, engine::Res<WorldState> world,
                        engine::Res<Session> session, engine::ResMut<HudFlags> hud);

}  // namespace client
