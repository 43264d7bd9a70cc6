#pragma once

#include "engine/app/app.h"
#include "state/app_state.h"
#include "ui/widgets/menu_action.h"

namespace client {

// The first screen: the title and the ways to a server, the game info, the settings or out.
void setup_intro(engine::Commands& commands);

void update_intro(MenuActionQuery buttons, engine::ResMut<engine::NextState<AppState>> next,
                  engine::ResMut<SettingsReturn> settings_return,
                  engine::MessageWriter<engine::AppExit> exit);

}  // namespace client
