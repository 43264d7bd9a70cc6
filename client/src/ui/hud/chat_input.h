#pragma once
// The chat's input bar: Enter opens it, Enter with text sends the line and keeps it open, Enter on an
// empty line or Escape closes it. While open it holds the keyboard focus and the keyboard.

#include "engine/app/app.h"
#include "engine/input/input_events.h"
#include "engine/ui/components.h"
#include "net/net_client.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_nodes.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/text_focus.h"
#include "ui/widgets/widget_kit.h"
#include "world/keyboard_captured.h"

namespace client {

// Every frame in the world. Consumes this frame's key events; closing also takes the focus from the bar,
// so keys pressed after it (the movement keys among them) are not typed into the hidden bar.
void chat_input_system(
    engine::MessageReader<engine::KeyboardInput> keys, engine::ResMut<HudFlags> hud,
    engine::ResMut<TextFocus> focus, engine::ResMut<KeyboardCaptured> captured, engine::ResMut<NetClient> net,
    engine::Query<engine::Entity, const TextField&, const engine::ui::Node&, engine::With<ChatBar>> bars,
    engine::Query<TextField&, engine::With<ChatBar>> bar_fields, MarkedNodesMut<ChatBar> bar_nodes,
    MarkedTexts<ChatInputText> input_texts, MarkedTextsMut<ChatInputText> writable_input_texts);

}  // namespace client
