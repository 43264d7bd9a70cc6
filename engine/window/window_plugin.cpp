/*
 * Runs the app from its primary window: the plugin opens the window during build, hands it to the
 * world and installs the loop as runner. One InputFrame lives in that loop for its whole run. Each
 * turn refills it from SDL's event queue and copies it into the world before the update, so
 * systems see the input of the same turn.
 */
#include "engine/window/window_plugin.h"

#include <stdexcept>

#include <SDL.h>

#include "engine/app/app.h"
#include "engine/input/sdl_input.h"
#include "engine/log/log.h"
#include "engine/window/screenshot.h"

namespace engine {

namespace {

constexpr std::string_view kLogTarget = "engine::window";

void save_screenshots(World& world) {
    // A world without the resource, or with no paths waiting, returns before the window is looked
    // up.
    auto* requests = world.get_resource<ScreenshotRequests>();
    if (!requests || requests->paths.empty()) return;
    const Window& window = world.resource<Window>();
    for (const std::filesystem::path& path : world.resource_mut<ScreenshotRequests>().paths) {
        std::string error;
        if (save_screenshot(window, path, error)) {
            log::info(kLogTarget, "screenshot saved to {}", path.string());
        } else {
            log::error(kLogTarget, "screenshot to {} failed: {}", path.string(), error);
        }
    }
    // Failed paths are dropped too: each failure is logged once and not retried in the next frame.
    world.resource_mut<ScreenshotRequests>().paths.clear();
}

AppExit run_window_loop(App& app) {
    InputFrame input;
    start_text_input();
    while (true) {
        if (const std::optional<AppExit> exit = run_window_frame(app, input)) return *exit;
    }
}

}  // namespace

std::optional<AppExit> run_window_frame(App& app, InputFrame& input) {
    World& world = app.world();
    begin_input_frame(input);
    const float scale = scale_factor(world.resource<Window>());
    SDL_Event event;
    while (SDL_PollEvent(&event)) apply_sdl_event(input, event, scale);
    // Returns before publishing and updating, so the events gathered in the closing turn never
    // reach the world.
    if (input.close_requested) return AppExit::success();
    publish_input(world, input);
    app.update();
    save_screenshots(world);
    present(world.resource_mut<Window>());
    // Asked after presenting, so the frame whose update requested the exit is still shown.
    return app.should_exit();
}

void input_plugin(App& app) {
    app.init_resource<ButtonInput<KeyCode>>();
    app.init_resource<ButtonInput<MouseButton>>();
    app.init_resource<CursorState>();
    app.add_message<KeyboardInput>();
    app.add_message<MouseWheel>();
    app.add_message<TextInput>();
}

// The three state resources are overwritten whole, while messages are appended one by one in the
// order they were gathered. The resources and queues must already exist, as input_plugin sets them
// up.
void publish_input(World& world, const InputFrame& input) {
    world.resource_mut<ButtonInput<KeyCode>>() = input.keys;
    world.resource_mut<ButtonInput<MouseButton>>() = input.mouse_buttons;
    world.resource_mut<CursorState>() = input.cursor;
    for (const KeyboardInput& k : input.keyboard) world.resource_mut<Messages<KeyboardInput>>().write(k);
    for (const MouseWheel& w : input.wheel) world.resource_mut<Messages<MouseWheel>>().write(w);
    for (const TextInput& t : input.text) world.resource_mut<Messages<TextInput>>().write(t);
}

void WindowPlugin::build(App& app) const {
    Window window;
    std::string error;
    if (!open_window(window, primary_window, error)) {
        log::error(kLogTarget, "{}", error);
        // Thrown before anything is inserted, so a failed open leaves the app without window
        // resource or runner.
        throw std::runtime_error(error);
    }
    app.insert_resource(std::move(window));
    app.init_resource<ScreenshotRequests>();
    input_plugin(app);
    app.set_runner(run_window_loop);
}

}  // namespace engine
