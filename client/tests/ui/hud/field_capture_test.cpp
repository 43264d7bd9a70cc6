/*
 * Checks the one system that decides whether typing belongs to a text field or to the game. The
 * keyboard is captured when the chat is open, or when the focused entity has a TextField and is
 * not the chat bar.
 */
#include "ui/hud/field_capture.h"

#include <gtest/gtest.h>

namespace client {
namespace {

TEST(FieldCapture, any_focused_text_field_but_the_chat_bar_or_the_open_chat_holds_the_keyboard) {
    engine::App app;
    engine::World& w = app.world();
    w.init_resource<TextFocus>();
    w.init_resource<HudFlags>();
    w.init_resource<KeyboardCaptured>();
    app.add_systems(engine::Schedule::Update, engine::system<game_field_capture>());
    const engine::Entity chat_bar = w.spawn(ChatBar{}, TextField{});
    const engine::Entity password = w.spawn(TextField{});
    // Carries the ChatBar marker without a TextField, so a focus on it must not count as typing.
    const engine::Entity not_a_field = w.spawn(ChatBar{});

    struct Case {
        const char* what;
        std::optional<engine::Entity> focus;
        bool chat_open;
        bool captured;
    };
    // The last row's entity was never spawned, so the lookup has to cope with a focus that
    // outlives its field.
    const Case cases[] = {
        {"nothing focused", std::nullopt, false, false},
        {"nothing focused, chat open", std::nullopt, true, true},
        {"the closed chat bar focused", chat_bar, false, false},
        {"the open chat bar focused", chat_bar, true, true},
        {"another field focused", password, false, true},
        {"another field focused, chat open", password, true, true},
        {"a focus on no text field", not_a_field, false, false},
        {"a focus on a despawned field", engine::Entity{9999, 3}, false, false},
    };
    for (const Case& c : cases) {
        w.resource_mut<TextFocus>().entity = c.focus;
        w.resource_mut<HudFlags>().chat_open = c.chat_open;
        // Starts from the opposite of the expected value, so a system that writes nothing fails
        // every row.
        w.resource_mut<KeyboardCaptured>().value = !c.captured;
        app.update();
        EXPECT_EQ(w.resource<KeyboardCaptured>().value, c.captured) << c.what;
    }
}

}  // namespace
}  // namespace client
