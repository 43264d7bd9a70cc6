/*
 * Checks the frame rate text, first as a plain formatting function and then in the running HUD,
 * where F1 steps the mode 0, 1, 2 and back to 0.
 */
#include "ui/hud/fps_overlay.h"

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "world/keyboard_captured.h"

namespace client {
namespace {

using testing::HudApp;

// The rate is rounded to a whole number and the time to two decimals; mode 0 gives an empty text.
TEST(FpsOverlay, texts_per_mode) {
    EXPECT_EQ(fps_text(0, 59.6f, 16.78f), "");
    EXPECT_EQ(fps_text(1, 59.6f, 16.78f), "60 fps");
    EXPECT_EQ(fps_text(2, 59.6f, 16.781f), "60 fps | 16.78 ms");
    EXPECT_EQ(fps_text(2, 1234.4f, 0.8101f), "1234 fps | 0.81 ms");
}

// The app runs at a steady 60 frames a second.
TEST(FpsOverlay, f1_cycles_off_fps_and_frame_time_and_survives_leaving_the_world) {
    HudApp hud;
    const engine::Entity text = hud.node<FpsText>();
    const auto f1 = [&] { hud.press_named(engine::NamedKey::F1, engine::KeyCode::F1); };
    hud.frames(3);
    EXPECT_EQ(hud.text_of(text), "") << "off at first";

    f1();
    EXPECT_EQ(hud.world().resource<FpsMode>().value, 1);
    EXPECT_EQ(hud.text_of(text), "60 fps") << "a first value at once";
    // At 60 frames a second this is 2.5 s, enough to go past the first two seconds.
    hud.frames(150);
    EXPECT_EQ(hud.text_of(text), "60 fps") << "over the first two seconds";

    f1();
    // 1000 ms / 60 = 16.67 ms.
    EXPECT_EQ(hud.text_of(text), "60 fps | 16.67 ms");

    // F1 works while the chat holds the keyboard.
    hud.enter();
    ASSERT_TRUE(hud.world().resource<KeyboardCaptured>().value);
    f1();
    EXPECT_EQ(hud.world().resource<FpsMode>().value, 0);
    EXPECT_EQ(hud.text_of(text), "");

    f1();
    hud.go(AppState::Characters);
    hud.go(AppState::Game);
    hud.frames(1);
    EXPECT_EQ(hud.world().resource<FpsMode>().value, 1) << "kept across stays";
    // Looked up again, because `text` is the entity from the first stay.
    EXPECT_EQ(hud.text_of(hud.node<FpsText>()), "60 fps");
}

}  // namespace
}  // namespace client
