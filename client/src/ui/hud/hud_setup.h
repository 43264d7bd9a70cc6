#pragma once
// The HUD's whole tree, built on entering the world, and the reset of its per-stay resources on leaving
// it (the nodes go with everything marked GameEntity).

#include "engine/app/app.h"
#include "engine/assets/asset_server.h"
#include "engine/ui/components.h"
#include "state/client_state.h"
#include "ui/hud/chat_log.h"
#include "ui/hud/held_item.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/world_labels.h"
#include "ui/tools/admin_state.h"
#include "ui/widgets/text_focus.h"
#include "world/keyboard_captured.h"

namespace client {

// On entering Game: the name-label layer and, under the HUD root, the plates, the chat, the held-item
// icon, the round buttons, the FPS text, the tool buttons, the gather bar, the action bar and the
// tooltip.
void setup_hud(engine::Commands& commands, engine::ResMut<engine::AssetServer> server);

// On leaving Game: nothing open, nothing held, no target, no labels, an empty chat, the keyboard free and
// the admin window's tab back to the first. What the player arranged (window places, vendor tab, chat pin,
// FPS mode) stays for the next stay.
void teardown_hud(engine::ResMut<HudFlags> hud, engine::ResMut<AdminState> admin,
                  engine::ResMut<HeldItem> held, engine::ResMut<WorldLabels> labels,
                  engine::ResMut<ChatLog> chat, engine::ResMut<ChatExtras> chat_extras,
                  engine::ResMut<CurrentTarget> target, engine::ResMut<KeyboardCaptured> captured,
                  engine::ResMut<TextFocus> focus);

// Every frame: a node that names an image path and shows no image yet gets it loaded, once.
void apply_icon_paths(engine::ResMut<engine::AssetServer> server,
                      engine::Query<engine::Entity, const IconPath&, const engine::ui::UiImage&> nodes,
                      engine::Query<engine::ui::UiImage&, engine::With<IconPath>> writable);

}  // namespace client
