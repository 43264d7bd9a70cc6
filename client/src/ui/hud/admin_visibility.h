#pragma once

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "state/session.h"
#include "ui/hud/hud_nodes.h"

namespace client {

// Every frame: the "Admin" button takes its place only for administrators; for everyone else it takes no
// space at all.
void admin_visibility_system(
    engine::Res<Session> session,
    engine::Query<engine::Entity, const engine::ui::Node&, engine::With<AdminOpenButton>> buttons,
    engine::Query<engine::ui::Node&, engine::With<AdminOpenButton>> writable);

}  // namespace client
