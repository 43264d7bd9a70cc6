/*
 * Turns environment switches into resources and registers the systems that act on them. At startup
 * a connection may be opened; each frame then opens requested windows, advances the automatic
 * login and checks the profile, quit and screenshot timers. Decisions and parsing live in
 * dev_switches, while the systems here connect them to the engine's resources. The timers count
 * frame time in per-system locals.
 */
#include "dev/dev_plugin.h"

#include <cstdio>
#include <cstdlib>

#include "app/env.h"
#include "dev/profile_dump.h"
#include "engine/log/log.h"
#include "engine/render/render_plugin.h"
#include "engine/time/diagnostics.h"
#include "world/camera_zoom.h"

namespace client {

void auto_connect(engine::ResMut<NetClient> net, engine::Res<AutoLogin> auto_login) {
    {
        // The field called "name" matters: timing_span_created ignores a "system" span whose name
        // field is empty. Locals are destroyed in reverse order, so the entered guard goes before
        // the span itself.
        engine::log::Span probe(engine::log::Level::Info, "client::dev", "system",
                                {engine::log::field("name", "probe_span")});
        auto entered = probe.enter();
    }
    if (!auto_login->creds || net.get().connected || net.get().connecting) return;
    engine::log::info("client::dev", "[dev] auto-connecting to {}", auto_login->addr);
    net->connect(auto_login->addr);
}

void auto_login_system(engine::Res<engine::State<AppState>> state,
                       engine::ResMut<engine::NextState<AppState>> next, engine::ResMut<AutoLogin> auto_login,
                       engine::ResMut<NetClient> net, engine::ResMut<Session> session,
                       engine::ResMut<HudFlags> hud, engine::Local<bool> windows_done) {
    const AppState current = state->current;
    // Repeats the test inside open_arrival_windows so that the two variables are not looked up in
    // other states or once the windows are done.
    if (!*windows_done && current == AppState::Game)
        open_arrival_windows(*windows_done, current, env_var("QUORVIK_TUNE"), env_var("QUORVIK_OPEN"), *hud);
    // Comes after the windows, so QUORVIK_OPEN and QUORVIK_TUNE work without login credentials.
    if (!auto_login.get().creds) return;
    NetClient& connection = *net;
    const auto move = auto_login_step(*auto_login, current, connection.connected, *session,
                                      [&](game::ClientMessage m) { return connection.send(m); });
    if (move) next->set(*move);
}

void quit_after_system(engine::Res<QuitAfter> quit_after, engine::Res<engine::Time> time,
                       engine::Local<float> elapsed) {
    if (quit_after->seconds <= 0.0f) return;
    *elapsed += time->delta;
    // With a limit of 1 second and frames of 0.4, the sums 0.4 and 0.8 return here and 1.2 goes on
    // to exit.
    if (*elapsed < quit_after->seconds) return;
    // At once: no goodbye and no clean-up, only what is already buffered is flushed.
    std::fflush(nullptr);
    std::_Exit(0);
}

void screenshot_system(engine::Res<ShotAfter> shot_after, engine::Res<engine::Time> time,
                       engine::Local<ShotProgress> progress,
                       std::optional<engine::ResMut<engine::ScreenshotRequests>> requests) {
    if (shot_after->seconds <= 0.0f || progress->taken) return;
    progress->elapsed += time->delta;
    if (progress->elapsed < shot_after->seconds) return;
    // Set before the request list is looked at, so the system is finished after one attempt either
    // way.
    progress->taken = true;
    if (requests) (*requests)->paths.emplace_back("shot.png");
    engine::log::info("client::dev", "[dev] screenshot -> shot.png");
}

// Whatever inserts RenderContext has to run before this plugin, because the check below sees the
// world as it is during this call.
void dev_plugin(engine::App& app) {
    app.insert_resource(read_auto_login());
    app.add_plugins(engine::frame_time_diagnostics_plugin);
    // Headless runs have no renderer, so there are no pass timings to record.
    if (app.world().contains_resource<engine::RenderContext>())
        app.add_plugins(engine::render_diagnostics_plugin);
    app.insert_resource(QuitAfter{seconds_switch(env_var("QUORVIK_QUIT_AFTER"))});
    app.insert_resource(ShotAfter{seconds_switch(env_var("QUORVIK_SCREENSHOT"))});
    // A missing or unusable zoom inserts nothing, so a CameraZoom that is already present keeps
    // its value.
    if (auto zoom = zoom_switch(env_var("QUORVIK_ZOOM"))) app.insert_resource(CameraZoom{*zoom});
    app.add_systems(engine::Schedule::Startup, engine::system<auto_connect>());
    app.add_systems(engine::Schedule::Update, engine::system<auto_login_system>(),
                    engine::system<profile_dump>().run_if(engine::condition<profile_enabled>()),
                    engine::system<quit_after_system>(), engine::system<screenshot_system>());
}

}  // namespace client
