#pragma once
// The pause menu that Escape opens in the world: Resume, Characters, Settings, Log Out and Quit Game. It
// follows its flag every frame and lets the pointer through to the world.

#include <cstdint>

#include "engine/app/app.h"
#include "engine/app/app_exit.h"
#include "engine/ui/components.h"
#include "net/net_client.h"
#include "state/app_state.h"
#include "ui/hud/hud_flags.h"

namespace client {

enum class PauseAction : uint8_t {
    Resume = 0,
    Characters = 1,
    LogOut = 2,
    Settings = 3,
    QuitGame = 4,
};

struct PauseRoot {};

// Every frame in the world: the menu stands exactly while its flag is set; a standing menu is never
// rebuilt.
void ensure_pause_menu(engine::Commands& commands, engine::Res<HudFlags> hud,
                       engine::Query<engine::Entity, engine::With<PauseRoot>> roots);

// Every frame in the world: each newly pressed button acts once. Requests to the server go out whether or
// not they can be sent; the screen changes all the same.
void pause_menu_system(engine::Query<const engine::ui::Interaction&, const PauseAction&,
                                     engine::Changed<engine::ui::Interaction>>
                           buttons,
                       engine::ResMut<HudFlags> hud, engine::ResMut<NetClient> net,
                       engine::ResMut<engine::NextState<AppState>> next,
                       engine::ResMut<SettingsReturn> settings_return,
                       engine::MessageWriter<engine::AppExit> exit);

}  // namespace client
