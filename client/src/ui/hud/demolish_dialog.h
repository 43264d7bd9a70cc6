#pragma once
// The demolish dialog: it names the building and what demolishing gives back; "Demolish" asks the server
// to demolish the selected house and drops the selection, "Cancel" only closes.

#include <cstdint>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "net/net_client.h"
#include "state/client_state.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_state.h"

namespace client {

enum class DemolishAction : uint8_t {
    Demolish = 0,
    Cancel = 1,
};

struct DemolishConfirmRoot {};

inline constexpr const char* DEMOLISH_REFUND_TEXT =
    "You get back 40% of the materials\n(20x Log + 8x Stone). The deed is lost.";

// Every frame in the world: the dialog stands exactly while its flag is set; its title names the kind of
// the selected house ("house" when there is none).
void ensure_demolish_confirm(engine::Commands& commands, engine::Res<HudFlags> hud,
                             engine::Res<SelectedHouse> selected, engine::Res<WorldState> world,
                             engine::Query<engine::Entity, engine::With<DemolishConfirmRoot>> roots);

// Every frame in the world: each newly pressed dialog button acts once. "Demolish" closes the dialog and
// drops the selection even when nothing could be sent.
void demolish_confirm_system(engine::Query<const engine::ui::Interaction&, const DemolishAction&,
                                           engine::Changed<engine::ui::Interaction>>
                                 buttons,
                             engine::ResMut<HudFlags> hud, engine::ResMut<SelectedHouse> selected,
                             engine::ResMut<NetClient> net);

}  // namespace client
