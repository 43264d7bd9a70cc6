#pragma once
// The action bar: five square slots at the bottom centre, the first of them the attack button with the
// main-hand weapon's icon.

#include "engine/app/app.h"
#include "engine/assets/asset_server.h"
#include "engine/ui/components.h"
#include "net/net_client.h"
#include "state/client_state.h"

namespace client {

struct ActionbarAttack {};  // the attack slot
struct ActionbarIcon {};    // the image inside it

inline constexpr int ACTIONBAR_SLOTS = 5;
inline constexpr const char* ATTACK_TOOLTIP = "Auto Attack  [1]";

// Builds the bar under `parent`; the attack slot starts with the fist.
void spawn_actionbar(engine::EntityCommands& parent, engine::AssetServer& server);

// Every frame: the attack slot shows the main-hand weapon's icon (the fist without one), refreshed when
// the player's data changed and when the slot is new, so a HUD built again after leaving the world does
// not show the fist while a weapon is equipped.
void actionbar_icon_system(
    engine::Res<PlayerData> player, engine::ResMut<engine::AssetServer> server,
    engine::Query<engine::Entity, engine::With<ActionbarIcon>, engine::Changed<ActionbarIcon>> fresh,
    engine::Query<engine::ui::UiImage&, engine::With<ActionbarIcon>> icons);

// Every frame: each new press of the attack slot asks the server to attack the current target, once.
void actionbar_click_system(engine::Query<const engine::ui::Interaction&, engine::With<ActionbarAttack>,
                                          engine::Changed<engine::ui::Interaction>>
                                slots,
                            engine::ResMut<NetClient> net);

}  // namespace client
