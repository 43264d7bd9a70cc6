#pragma once
// A click in the world selects what lies under the pointer. Every candidate is one anchor point projected
// through the game camera; the one nearest to the pointer within 48 logical pixels wins: actors (players,
// mobs, NPCs, corpses, houses, the shared chest) first, then the trees and boulders around the local
// player. The HUD's input handler, right after, decides what else the click opens.
#include <cstdint>
#include <optional>

#include "engine/ecs/system_param.h"
#include "engine/input/button_input.h"
#include "engine/input/input_events.h"
#include "engine/input/key_code.h"
#include "engine/ui/ui_context.h"
#include "net/net_client.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/local_pos.h"
#include "ui/hud/ui_hover.h"
#include "world/pick_result.h"
#include "world/placing_deed.h"
#include "world/screen_view.h"

namespace client {

inline constexpr float PICK_RADIUS = 48.0f;  // logical pixels; a candidate must lie strictly nearer
// Absolute world heights of the points projected for the screen test.
inline constexpr float ACTOR_ANCHOR_Y = 0.9f;
inline constexpr float NODE_ANCHOR_Y = 1.1f;
// Resource nodes are looked for this many tiles around the local player's tile, each way.
inline constexpr int32_t NODE_REACH = 26;

// Every frame in the world: clears PickResult, then a left or right press that reaches the world (not
// over the HUD, not while placing a house) selects the nearest candidate or counts as missed. A pick of a
// player, mob, NPC, corpse or node makes it the target and tells the server (a right click on a mob asks
// for an attack too); a house is selected for the house panel; a miss clears that selection.
void pick_system(engine::Res<engine::ButtonInput<engine::MouseButton>> buttons,
                 engine::Res<engine::CursorState> cursor,
                 std::optional<engine::Res<engine::ui::UiContext>> ui, GameCameras cameras, ActorQuery actors,
                 engine::Res<Session> session, engine::Res<DepletedNodes> depleted,
                 engine::Res<WorldState> world, engine::Res<PlacingDeed> placing,
                 engine::Res<UiHovered> hovered, engine::ResMut<PickResult> pick,
                 engine::ResMut<CurrentTarget> target, engine::ResMut<SelectedHouse> selected_house,
                 engine::ResMut<NetClient> net);

}  // namespace client
