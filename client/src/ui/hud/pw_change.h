#pragma once
// The password overlay, opened from the character list and usable in the world too: two password fields,
// Submit and Cancel. It closes on Cancel or when the server accepts the change.

#include <cstdint>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "net/net_client.h"
#include "ui/hud/hud_flags.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/text_focus.h"

namespace client {

enum class PwAction : uint8_t {
    Submit = 0,
    Cancel = 1,
};

struct PwChangeRoot {};
struct PwOldField {};
struct PwNewField {};

inline constexpr size_t PASSWORD_MAX_LEN = 32;

// Every frame in the world and on the character list: the overlay stands exactly while its flag is set.
void ensure_pw_change(engine::Commands& commands, engine::Res<HudFlags> hud,
                      engine::Query<engine::Entity, engine::With<PwChangeRoot>> roots);

// Every frame in the world and on the character list: Submit sends both fields exactly as typed (the
// overlay stays open for the answer), Cancel closes it and drops the focus.
void pw_change_system(
    engine::Query<const engine::ui::Interaction&, const PwAction&, engine::Changed<engine::ui::Interaction>>
        buttons,
    engine::Query<const TextField&, engine::With<PwOldField>> old_fields,
    engine::Query<const TextField&, engine::With<PwNewField>> new_fields, engine::ResMut<HudFlags> hud,
    engine::ResMut<NetClient> net, engine::ResMut<TextFocus> focus);

// On leaving the character list: the overlay never outlives the screen it was opened on.
void close_pw_overlay(engine::ResMut<HudFlags> hud);

}  // namespace client
