#pragma once
// The player's HUD input: the two round buttons, the hot keys I, E, 1 and Escape, and what a click on a
// thing in the world opens. It only sets window flags and sends requests.

#include "engine/app/app.h"
#include "engine/input/button_input.h"
#include "engine/input/key_code.h"
#include "engine/ui/components.h"
#include "net/net_client.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/local_pos.h"
#include "ui/hud/vendor_ui.h"
#include "world/keyboard_captured.h"
#include "world/pick_result.h"
#include "world/placing_deed.h"

namespace client {

// How close the local player must stand to what was clicked (planar distance, at most).
inline constexpr float VENDOR_REACH = 10.0f;
inline constexpr float CORPSE_REACH = 6.0f;
inline constexpr float HOUSE_CHEST_REACH = 8.0f;
inline constexpr float TRADE_CHEST_REACH = 6.0f;

// Every frame in the world, after the picking: round buttons, then this frame's pick, then the hot keys
// while no text input holds the keyboard.
void hud_input_system(engine::Query<const engine::ui::Interaction&, const CircleButton&,
                                    engine::Changed<engine::ui::Interaction>>
                          round_buttons,
                      engine::Res<PickResult> pick, ActorQuery actors, engine::Res<Session> session,
                      engine::Res<WorldState> world, engine::Res<KeyboardCaptured> captured,
                      engine::Res<PlacingDeed> placing,
                      engine::Res<engine::ButtonInput<engine::KeyCode>> keys, engine::ResMut<HudFlags> hud,
                      engine::ResMut<CurrentTarget> target, engine::ResMut<VendorUi> vendor_ui,
                      engine::ResMut<NetClient> net);

}  // namespace client
