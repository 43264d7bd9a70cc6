#include "app/client_app.h"

#include "app/frame_limiter.h"
#include "dev/dev_plugin.h"
#include "dispatch/dispatch_net.h"
#include "effects/effects_plugin.h"
#include "engine/log/log_plugin.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "net/net_poll_system.h"
#include "state/app_state.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/hud_plugin.h"
#include "ui/screens/screens_plugin.h"
#include "ui/widgets/text_focus.h"
#include "world/world_plugin.h"

namespace client {

void add_core_engine(engine::App& app, std::optional<engine::log::LogOutput> log_file_output) {
    engine::log::LogSettings log_settings;
    if (log_file_output) log_settings.outputs.push_back(std::move(*log_file_output));
    app.add_plugins(engine::time_plugin, engine::LogPlugin{std::move(log_settings)},
                    engine::transform_plugin);
}

void add_client(engine::App& app, const Options& options) {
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
    app.insert_resource(options);
    app.add_plugins(screens_plugin, world_plugin, hud_plugin, effects_plugin, dev_plugin);
    app.add_systems(engine::Schedule::Update,
                    engine::chain(engine::system<net_poll_system>(), engine::system<dispatch_net>()));
    app.add_systems(engine::Schedule::Last, engine::system<frame_limiter>());
}

}  // namespace client
