/*
 * Starts the client: crash logging first, then options and the asset folder, then the window and
 * engine plugins, and last the client's own systems. The saved options are read before the window
 * is described because they decide its mode and vsync. Control stays in app.run() until the
 * application ends.
 */
#include "app/client_app.h"
#include "app/env.h"
#include "app/startup.h"
#include "crashlog/crash_hook.h"
#include "crashlog/crashlog.h"
#include "crashlog/log_file.h"
#include "crashlog/log_layer.h"
#include "engine/anim/animation_system.h"
#include "engine/assets/asset_plugin.h"
#include "engine/assets/scene_spawner.h"
#include "engine/render/render_plugin.h"
#include "engine/ui/ui_plugin.h"
#include "engine/window/window_plugin.h"
#include "state/options.h"
#include "utf8/utf8.h"

int main() {
    using namespace client;
    const auto log_path = crashlog::init();
    // Panics on purpose when the variable is set; crashlog::init() has to come first so that the
    // crash path is already in place.
    if (env_set("QUORVIK_CRASH_TEST")) crashlog::panic("crash test");
    const Options options = Options::load();
    const auto exe_folder = crashlog::executable_folder();
    const auto asset_folder = find_asset_folder(exe_folder);
    const std::string tag = build_tag();
    crashlog::banner(banner_text(tag, exe_folder, asset_folder));

    engine::WindowDesc window;
    window.title = window_title(tag);
    window.width = 1920;
    window.height = 1080;
    window.scale_factor = 1.0f;
    window.mode =
        options.fullscreen ? engine::WindowMode::BorderlessFullscreen : engine::WindowMode::Windowed;
    window.present_mode = options.vsync ? engine::PresentMode::AutoVsync : engine::PresentMode::AutoNoVsync;

    engine::App app;
    // The log layer is added only if init() returned a log path.
    add_core_engine(app, log_path ? crashlog::log_layer() : std::nullopt);
    // One UTF-8 string serves as root for both the asset plugin and the font path.
    const std::string asset_root = utf8::to_valid(asset_folder.native());
    app.add_plugins(engine::WindowPlugin{window}, engine::AssetPlugin{asset_root}, engine::scene_plugin,
                    engine::animation_plugin, engine::render_plugin,
                    engine::ui::UiPlugin{std::filesystem::path(asset_root) / "fonts" / "DejaVuSans.ttf"});
    add_client(app, options);
    app.run();
    return 0;
}
