/*
 * Decides whether typing belongs to the interface or to the game, by writing KeyboardCaptured from
 * the text focus and the chat flag.
 */
#include "ui/hud/field_capture.h"

namespace client {

void game_field_capture(engine::Res<TextFocus> focus,
                        engine::Query<engine::Entity, engine::With<TextField>> fields,
                        engine::Query<engine::Entity, engine::With<ChatBar>> chat_bars,
                        engine::Res<HudFlags> hud, engine::ResMut<KeyboardCaptured> captured) {
    const std::optional<engine::Entity> focused = focus->entity;
    // The first test keeps an empty focus from being dereferenced; a focused entity without a
    // TextField does not count either.
    const bool other_field = focused && fields.contains(*focused) && !chat_bars.contains(*focused);
    captured->value = other_field || hud->chat_open;
}

}  // namespace client
