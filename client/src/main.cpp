#include "app/client_app.h"
#include "app/env.h"
#include "app/startup.h"
#include "crashlog/crash_hook.h"
#include "crashlog/crashlog.h"
#include "crashlog/log_file.h"
#include "crashlog/log_layer.h"
#include "state/options.h"

int main() {
    using namespace client;
    const auto log_path = crashlog::init();
    if (env_set("QUORVIK_CRASH_TEST")) crashlog::panic("crash test");
    const Options options = Options::load();
    const auto exe_folder = crashlog::executable_folder();
    const auto asset_folder = find_asset_folder(exe_folder);
    const std::string tag = build_tag();
    crashlog::banner(banner_text(tag, exe_folder, asset_folder));

    engine::App app;
    add_core_engine(app, log_path ? crashlog::log_layer() : std::nullopt);
    add_window_engine(app, main_window(options, tag), asset_folder);
    add_client(app, options);
    return app.run().code;
}
