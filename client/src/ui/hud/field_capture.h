#pragma once

#include "engine/app/app.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_nodes.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/text_focus.h"
#include "world/keyboard_captured.h"

namespace client {

// Every frame: a focused text field other than the chat bar holds the keyboard; otherwise the open chat
// input does. So a focused but closed chat bar leaves the keys to the game.
void game_field_capture(engine::Res<TextFocus> focus,
                        engine::Query<engine::Entity, engine::With<TextField>> fields,
                        engine::Query<engine::Entity, engine::With<ChatBar>> chat_bars,
                        engine::Res<HudFlags> hud, engine::ResMut<KeyboardCaptured> captured);

}  // namespace client
