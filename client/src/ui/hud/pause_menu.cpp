/*
 * Builds the pause menu from a table of labels and actions, and turns button presses into flag
 * changes, messages to the server and state changes. The two systems meet only in the HUD flag and
 * the action component on each button: one system spawns or despawns the menu to match
 * `pause_open`, the other reads the actions and never touches the menu's entities.
 */
#include "ui/hud/pause_menu.h"

#include <utility>

#include "proto/client_message.h"
#include "ui/hud/overlay.h"
#include "ui/widgets/widget_kit.h"

namespace client {

using namespace engine::ui;

namespace {

// Table order is the order of spawning, independent of the enum's values: Settings comes third
// here though its value is 3 and LogOut's is 2.
constexpr std::pair<const char*, PauseAction> PAUSE_BUTTONS[] = {
    {"Resume", PauseAction::Resume},      {"Characters", PauseAction::Characters},
    {"Settings", PauseAction::Settings},  {"Log Out", PauseAction::LogOut},
    {"Quit Game", PauseAction::QuitGame},
};

}  // namespace

void ensure_pause_menu(engine::Commands& commands, engine::Res<HudFlags> hud,
                       engine::Query<engine::Entity, engine::With<PauseRoot>> roots) {
    const bool wanted = hud->pause_open;
    // The empty check stops a second menu from being spawned on each frame that the flag stays
    // set.
    if (wanted && roots.is_empty()) {
        engine::EntityCommands root = spawn_overlay_root(commands, 0.5f);
        root.insert(PauseRoot{});
        for (const auto& [label, action] : PAUSE_BUTTONS)
            spawn_button(root, label, px(220), px(44), 6.0f, 18.0f).insert(action);
    } else if (!wanted) {
        for (const engine::Entity root : roots) commands.entity(root).despawn();
    }
}

void pause_menu_system(
    engine::Query<const Interaction&, const PauseAction&, engine::Changed<Interaction>> buttons,
    engine::ResMut<HudFlags> hud, engine::ResMut<NetClient> net,
    engine::ResMut<engine::NextState<AppState>> next, engine::ResMut<SettingsReturn> settings_return,
    engine::MessageWriter<engine::AppExit> exit) {
    for (const auto& [state, action] : buttons) {
        // The Changed filter also passes buttons that went to another state, such as a release, so
        // only Pressed may act.
        if (state != Interaction::Pressed) continue;
        switch (action) {
            case PauseAction::Resume:
                hud->pause_open = false;
                break;
            case PauseAction::Characters:
                // The menu stays flagged: leaving the world resets every HUD flag.
                net->send(game::ClientMessage::DeselectCharacter{});
                next->set(AppState::Characters);
                break;
            case PauseAction::LogOut:
                net->disconnect();
                next->set(AppState::Intro);
                break;
            case PauseAction::Settings:
                hud->pause_open = false;
                // The return state is recorded along with the switch, so that Settings entered
                // from here has the world as its way back.
                settings_return->state = AppState::Game;
                next->set(AppState::Settings);
                break;
            case PauseAction::QuitGame:
                net->send(game::ClientMessage::Logout{});
                exit.write(engine::AppExit::success());
                break;
        }
    }
}

}  // namespace client
