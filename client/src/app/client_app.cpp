/*
 * Assembles the client in three layers: core services that need no window, then the window with
 * assets, rendering and UI, then the game's own state, plugins and network systems. Each function
 * only registers things on the app it is given; none of them runs it.
 */
#include "app/client_app.h"

#include "app/frame_limiter.h"
#include "app/startup.h"
#include "dev/dev_plugin.h"
#include "dispatch/dispatch_net.h"
#include "effects/effects_plugin.h"
#include "engine/anim/animation_system.h"
#include "engine/assets/asset_plugin.h"
#include "engine/log/log_plugin.h"
#include "engine/render/render_plugin.h"
#include "engine/scene/scene_spawner.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "engine/ui/ui_plugin.h"
#include "engine/window/window_plugin.h"
#include "net/net_poll_system.h"
#include "state/app_state.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/hud_plugin.h"
#include "ui/screens/screens_plugin.h"
#include "ui/widgets/text_focus.h"
#include "utf8/utf8.h"
#include "world/world_plugin.h"

namespace client {

// Without a log file output the settings keep their default outputs; with one, it is added to them
// and moved out of the argument.
void add_core_engine(engine::App& app, std::optional<engine::log::LogOutput> log_file_output) {
    engine::log::LogSettings log_settings;
    if (log_file_output) log_settings.outputs.push_back(std::move(*log_file_output));
    app.add_plugins(engine::time_plugin, engine::LogPlugin{std::move(log_settings)},
                    engine::transform_plugin);
}

engine::WindowDesc main_window(const Options& options, std::string_view tag) {
    engine::WindowDesc window;
    window.title = window_title(tag);
    window.width = 1920;
    window.height = 1080;
    // Fixed at 1, so the scale does not come from the desktop's setting.
    window.scale_factor = 1.0f;
    window.mode =
        options.fullscreen ? engine::WindowMode::BorderlessFullscreen : engine::WindowMode::Windowed;
    window.present_mode = options.vsync ? engine::PresentMode::AutoVsync : engine::PresentMode::AutoNoVsync;
    return window;
}

void add_window_engine(engine::App& app, const engine::WindowDesc& window,
                       const std::filesystem::path& asset_folder) {
    // The path is turned into valid UTF-8 once, and both the asset plugin and the font path are
    // built from that same string.
    const std::string asset_root = utf8::to_valid(asset_folder.native());
    app.add_plugins(engine::WindowPlugin{window}, engine::AssetPlugin{asset_root}, engine::scene_plugin,
                    engine::animation_plugin, engine::render_plugin,
                    engine::ui::UiPlugin{std::filesystem::path(asset_root) / "fonts" / "DejaVuSans.ttf"});
}

void add_client(engine::App& app, const Options& options) {
    // State and resources go in ahead of the game plugins, so a plugin can count on them while it
    // is being added.
    app.init_state(AppState::Intro);
    app.init_resource<NetClient>();
    app.init_resource<Session>();
    app.init_resource<SettingsReturn>();
    app.init_resource<WorldState>();
    app.init_resource<PlayerData>();
    app.init_resource<CurrentTarget>();
    app.init_resource<GatherProgress>();
    app.init_resource<DepletedNodes>();
    app.init_resource<TextFocus>();
    // The app stores its own copy, so later changes to the caller's options do not reach it.
    app.insert_resource(options);
    app.add_plugins(screens_plugin, world_plugin, hud_plugin, effects_plugin, dev_plugin);
    // Chained so that polling comes before dispatch, letting messages received in a frame be
    // handled in that frame.
    app.add_systems(engine::Schedule::Update,
                    engine::chain(engine::system<net_poll_system>(), engine::system<dispatch_net>()));
    app.add_systems(engine::Schedule::Last, engine::system<frame_limiter>());
}

}  // namespace client
