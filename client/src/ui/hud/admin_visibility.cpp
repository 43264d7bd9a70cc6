/*
 * Shows or hides the admin button by handing the session's admin flag to the shared display helper
 * on each run.
 */
#include "ui/hud/admin_visibility.h"

#include "ui/widgets/widget_kit.h"

namespace client {

void admin_visibility_system(
    engine::Res<Session> session,
    engine::Query<engine::Entity, const engine::ui::Node&, engine::With<AdminOpenButton>> buttons,
    engine::Query<engine::ui::Node&, engine::With<AdminOpenButton>> writable) {
    set_displayed(buttons, writable, session->is_admin);
}

}  // namespace client
