/*
 * Spawns the opening menu and turns its buttons into a state change or an exit message. Setup tags
 * the buttons with MenuAction values, and the update reads back the triggered ones and requests
 * the matching screen.
 */
#include "ui/screens/intro.h"

#include "ui/widgets/notice.h"
#include "ui/widgets/widget_kit.h"

namespace client {

void setup_intro(engine::Commands& commands) {
    engine::EntityCommands root = spawn_screen_root(commands);
    spawn_title(root, "VezezodOvad", 64.0f);
    spawn_action_button(root, "Join Server", MenuAction::JoinServer);
    spawn_action_button(root, "Info", MenuAction::Info);
    spawn_action_button(root, "Settings", MenuAction::Settings);
    spawn_action_button(root, "Quit Game", MenuAction::Quit);
    spawn_notice(root);
}

void update_intro(MenuActionQuery buttons, engine::ResMut<engine::NextState<AppState>> next,
                  engine::ResMut<SettingsReturn> settings_return,
                  engine::MessageWriter<engine::AppExit> exit) {
    for (MenuAction action : actions(buttons)) {
        switch (action) {
            case MenuAction::JoinServer:
                next->set(AppState::JoinServer);
                break;
            case MenuAction::Info:
                next->set(AppState::Info);
                break;
            case MenuAction::Settings:
                // Recorded before the switch because Back on the settings screen goes to this
                // state; without it, Back would lead to whatever was stored earlier.
                settings_return->state = AppState::Intro;
                next->set(AppState::Settings);
                break;
            case MenuAction::Quit:
                // Quitting is requested by message, so the process does not end inside this
                // system.
                exit.write(engine::AppExit::success());
                break;
            default:
                break;
        }
    }
}

}  // namespace client
