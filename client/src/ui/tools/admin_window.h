#pragma once
// The "Admin" window, for administrator accounts: three tabs that tune the built-in weapon, shield and
// dagger grips, and a "Cheat" tab whose buttons ask the server for coins.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "net/net_client.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/window_frame.h"
#include "ui/tools/admin_state.h"
#include "ui/widgets/widget_kit.h"
#include "world/grips.h"

namespace client {

inline constexpr uint8_t ADMIN_CHEAT_TAB = 3;

// Which built-in grip a tab edits: 0 weapon, 1 shield, 2 dagger.
struct AdminTabButton {
    uint8_t tab = 0;
};
struct GripNudge {
    float delta = 0.0f;
    uint8_t axis = 0;
    uint8_t target = 0;
};
struct GripValueLabel {
    uint8_t target = 0;
    uint8_t axis = 0;
};
struct GripReadout {
    uint8_t target = 0;
};
struct GripReset {
    uint8_t target = 0;
};
struct GripCopy {
    uint8_t target = 0;
};
// A coin button: the copper it asks the server to add.
struct CheatCoins {
    int64_t amount = 0;
};

// The built-in value a target resets to.
Grip builtin_grip(uint8_t target);

// The three field lines of a grip literal, each number with three decimals.
std::string grip_field_lines(const Grip& grip);

// Every frame: the window follows its flag; an open window's content is built for the selected tab when
// it was built for another one (or nothing), never because a value changed.
void admin_window_system(engine::Commands& commands, engine::Res<HudFlags> hud, engine::ResMut<AdminState> admin,
                         engine::Res<WindowPositions> positions, engine::Res<WeaponGrip> weapon,
                         engine::Res<ShieldGrip> shield, engine::Res<DaggerGrip> dagger,
                         engine::Query<engine::Entity, const GameWindow&> windows);

template <class Role>
using AdminPressQuery =
    engine::Query<const engine::ui::Interaction&, const Role&, engine::Changed<engine::ui::Interaction>>;

// Every frame: the HUD's "Admin" button, the tabs, the grip buttons and the coin buttons.
void admin_button_system(AdminPressQuery<AdminOpenButton> open, AdminPressQuery<AdminTabButton> tabs,
                         AdminPressQuery<GripNudge> nudges, AdminPressQuery<GripReset> resets,
                         AdminPressQuery<GripCopy> copies, AdminPressQuery<CheatCoins> coins,
                         engine::ResMut<HudFlags> hud, engine::ResMut<AdminState> admin,
                         engine::ResMut<WeaponGrip> weapon, engine::ResMut<ShieldGrip> shield,
                         engine::ResMut<DaggerGrip> dagger, engine::ResMut<NetClient> net);

// In frames after a built-in grip changed: the shown values and readouts follow.
void grip_labels_system(engine::Res<WeaponGrip> weapon, engine::Res<ShieldGrip> shield,
                        engine::Res<DaggerGrip> dagger,
                        engine::Query<engine::Entity, const engine::ui::Text&, const GripValueLabel&> values,
                        engine::Query<engine::Entity, const engine::ui::Text&, const GripReadout&> readouts,
                        engine::Query<engine::ui::Text&> writable);

}  // namespace client
