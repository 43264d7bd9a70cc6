#include "ui/hud/hud_plugin.h"

#include "ui/hud/chat_log.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/world_labels.h"
#include "ui/tools/admin_state.h"

namespace client {

void hud_plugin(engine::App& app) {
    app.init_resource<VendorShop>();
    app.init_resource<SelectedHouse>();
    app.init_resource<CorpseLootState>();
    app.init_resource<HouseChestState>();
    app.init_resource<HudFlags>();
    app.init_resource<ChatLog>();
    app.init_resource<ChatExtras>();
    app.init_resource<WorldLabels>();
    app.init_resource<AdminState>();
}

}  // namespace client
