#include "ui/hud/hud_plugin.h"

#include "ui/hud/chat_log.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_state.h"

namespace client {

void hud_plugin(engine::App& app) {
    app.init_resource<VendorShop>();
    app.init_resource<SelectedHouse>();
    app.init_resource<CorpseLootState>();
    app.init_resource<HouseChestState>();
    app.init_resource<HudFlags>();
    app.init_resource<ChatLog>();
    app.init_resource<ChatExtras>();
}

}  // namespace client
