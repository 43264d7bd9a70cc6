/*
 * The tests drive input and the window loop in three ways. The first publishes a hand-made
 * InputFrame into an app without WindowPlugin and calls update directly. The second hands control
 * to run, which loops until a system writes AppExit. The third calls run_window_frame itself with
 * the same InputFrame each time and pushes an SDL event between two calls. Systems in Update
 * record what they see in locals, which the tests check after the frames.
 */
#include "engine/window/window_plugin.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/app.h"

namespace engine {
namespace {

TEST(InputPlugin, published_input_reaches_resources_and_messages) {
    App app;
    app.add_plugins(input_plugin);
    std::vector<std::string> typed;
    std::vector<float> wheels;
    bool w_just_pressed = false;
    app.add_systems(Schedule::Update, [&](Res<ButtonInput<KeyCode>> keys, MessageReader<TextInput> text,
                                          MessageReader<MouseWheel> wheel) {
        w_just_pressed = keys->just_pressed(KeyCode::KeyW);
        for (const TextInput& t : text.read()) typed.push_back(t.text);
        for (const MouseWheel& w : wheel.read()) wheels.push_back(w.y);
    });

    InputFrame input;
    input.keys.press(KeyCode::KeyW);
    input.text.push_back({"w"});
    input.wheel.push_back({0, 1});
    input.cursor = CursorState{glm::vec2(4, 6), glm::vec2(4, 6), true};
    publish_input(app.world(), input);
    app.update();
    EXPECT_TRUE(w_just_pressed);
    EXPECT_EQ(typed, std::vector<std::string>{"w"});
    EXPECT_EQ(wheels, std::vector<float>{1});
    EXPECT_TRUE(app.world().resource<CursorState>().inside);

    // The same frame object is published again: the key stays held, but its just-pressed state and
    // the text and wheel entries must be gone, or the counts below would reach 2.
    begin_input_frame(input);
    publish_input(app.world(), input);
    app.update();
    EXPECT_FALSE(w_just_pressed);
    EXPECT_TRUE(app.world().resource<ButtonInput<KeyCode>>().pressed(KeyCode::KeyW));
    EXPECT_EQ(typed.size(), 1u) << "each message is read once";
    EXPECT_EQ(wheels.size(), 1u);
}

// The frame loop runs app updates until an exit request and saves requested screenshots after drawing.
TEST(WindowPlugin, frame_loop_ends_on_exit_request_and_saves_screenshots) {
    App app;
    WindowDesc desc;
    desc.width = 200;
    desc.height = 100;
    desc.visible = false;
    app.add_plugins(WindowPlugin{desc});
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "window_plugin_test_shot.png";
    // A file left by an earlier run would satisfy the exists check below.
    std::filesystem::remove(shot);
    int frames = 0;
    app.add_systems(Schedule::Update, [&](ResMut<ScreenshotRequests> shots, MessageWriter<AppExit> exit) {
        ++frames;
        // The request comes one frame before the exit, and code 7 cannot be confused with the 0 of
        // a success.
        if (frames == 2) shots->paths.push_back(shot);
        if (frames == 3) exit.write(AppExit::error(7));
    });
    EXPECT_EQ(app.run().code, 7);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(app.world().resource<ScreenshotRequests>().paths.empty());
    std::filesystem::remove(shot);
}

// A driver that steps frames itself gets the platform's queued events into that frame's input, and the
// exit once one is written.
TEST(WindowPlugin, stepped_frames_take_queued_events_and_report_the_exit) {
    App app;
    WindowDesc desc;
    desc.width = 200;
    desc.height = 100;
    desc.visible = false;
    app.add_plugins(WindowPlugin{desc});
    int frames = 0;
    bool pressed = false;
    app.add_systems(Schedule::Update, [&](Res<ButtonInput<MouseButton>> mouse, MessageWriter<AppExit> exit) {
        ++frames;
        pressed = mouse->just_pressed(MouseButton::Left);
        if (frames == 3) exit.write(AppExit::success());
    });
    InputFrame input;
    EXPECT_EQ(run_window_frame(app, input), std::nullopt);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.x = 20;
    down.button.y = 30;
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    EXPECT_EQ(run_window_frame(app, input), std::nullopt);
    // The flag is overwritten in every update, so it has to be checked before the third frame.
    EXPECT_TRUE(pressed);
    // The test pushes no motion event, so the position must come from the button event itself.
    EXPECT_EQ(app.world().resource<CursorState>().logical, glm::vec2(20, 30));
    const std::optional<AppExit> exit = run_window_frame(app, input);
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->is_success());
    EXPECT_EQ(frames, 3);
    // This test never calls run, so it closes the window itself.
    close_window(app.world().resource_mut<Window>());
}

}  // namespace
}  // namespace engine
