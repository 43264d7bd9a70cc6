#pragma once

#include <optional>

#include "dev/dev_switches.h"
#include "engine/app/app.h"
#include "engine/time/time.h"
#include "engine/window/window_plugin.h"
#include "net/net_client.h"
#include "state/session.h"
#include "ui/hud/hud_flags.h"

namespace client {

// Reads the developer switches once and registers the developer systems.
void dev_plugin(engine::App& app);

// Startup: a probe span for the timing layer, then the automatic connection when credentials are given.
void auto_connect(engine::ResMut<NetClient> net, engine::Res<AutoLogin> auto_login);

// Every frame: windows on arrival, then the automatic login's next step.
void auto_login_system(engine::Res<engine::State<AppState>> state,
                       engine::ResMut<engine::NextState<AppState>> next, engine::ResMut<AutoLogin> auto_login,
                       engine::ResMut<NetClient> net, engine::ResMut<Session> session,
                       engine::ResMut<HudFlags> hud, engine::Local<bool> windows_done);

struct ShotProgress {
    float elapsed = 0.0f;
    bool taken = false;
};

// Requests one screenshot to "shot.png" once ShotAfter seconds of frame time have passed.
void screenshot_system(engine::Res<ShotAfter> shot_after, engine::Res<engine::Time> time,
                       engine::Local<ShotProgress> progress,
                       std::optional<engine::ResMut<engine::ScreenshotRequests>> requests);

// Ends the process once QuitAfter seconds of frame time have passed.
void quit_after_system(engine::Res<QuitAfter> quit_after, engine::Res<engine::Time> time,
                       engine::Local<float> elapsed);

}  // namespace client
