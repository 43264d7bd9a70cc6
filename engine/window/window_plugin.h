#pragma once
// The primary window and the frame loop.
//
// WindowPlugin opens the primary window with its GL context at build time, inserts it as the resource
// Window, adds the input resources and messages (InputPlugin's) and makes the window's event loop the
// app's runner: each frame it gathers the platform's events into the input resources, runs one app
// update, saves requested screenshots, then presents. The loop ends when the window is closed or an
// AppExit message was written.
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/app/app_exit.h"
#include "engine/input/input_events.h"
#include "engine/window/window.h"

namespace engine {

class App;
class World;

// Paths to save the next drawn frame to, each as one screenshot; cleared once saved.
struct ScreenshotRequests {
    std::vector<std::filesystem::path> paths;
};

struct WindowPlugin {
    WindowDesc primary_window;
    void build(App& app) const;
};

// One turn of the window's frame loop, as the runner does it: gathers the platform's events into `input`
// (kept from turn to turn), runs one update, saves requested screenshots and presents. Gives the exit
// once the window was closed or an AppExit was written. For drivers that step frames themselves.
std::optional<AppExit> run_window_frame(App& app, InputFrame& input);

// The input resources (ButtonInput<KeyCode>, ButtonInput<MouseButton>, CursorState) and messages
// (KeyboardInput, MouseWheel, TextInput), without a window.
void input_plugin(App& app);

// Hands one frame of gathered input to the world's resources and message queues.
void publish_input(World& world, const InputFrame& input);

}  // namespace engine
