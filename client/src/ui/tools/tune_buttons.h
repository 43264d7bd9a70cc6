#pragma once
// What the Tune window's buttons and the HUD's "Tune" button do.

#include <string>
#include <string_view>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_nodes.h"
#include "ui/tools/tune_window.h"
#include "world/grips.h"

namespace client {

// The key a held item's own override is stored under: "item@bone".
std::string held_grip_key(std::string_view item, TuneHand hand);

// Copy texts: an element of the held grip table (five lines) and a worn grip with its item (two lines).
std::string held_copy_text(std::string_view item, std::string_view key, const Grip& grip);
std::string worn_copy_text(std::string_view item, const Grip& grip);

template <class Role>
using TunePressQuery =
    engine::Query<const engine::ui::Interaction&, const Role&, engine::Changed<engine::ui::Interaction>>;

// Every frame, the newly pressed buttons by kind: open toggle, tab, worn nudge, reset and copy, held
// nudge, reset and copy.
void tuning_button_system(TunePressQuery<TuningOpenButton> open, TunePressQuery<TuneTabButton> tabs,
                          TunePressQuery<WornNudge> worn_nudges, TunePressQuery<WornReset> worn_resets,
                          TunePressQuery<WornCopy> worn_copies, TunePressQuery<HeldNudge> held_nudges,
                          TunePressQuery<HeldReset> held_resets, TunePressQuery<HeldCopy> held_copies,
                          engine::ResMut<HudFlags> hud, engine::ResMut<TuneState> tune,
                          engine::ResMut<WornGrips> worn, engine::ResMut<HeldGrips> held,
                          engine::Res<WeaponGrip> weapon, engine::Res<ShieldGrip> shield,
                          engine::Res<DaggerGrip> dagger);

}  // namespace client
