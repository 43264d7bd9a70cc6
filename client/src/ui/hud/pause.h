#pragma once

#include "engine/app/app.h"
#include "ui/hud/hud_flags.h"

namespace client {

// On leaving the character list: the password overlay never outlives the screen it was opened on.
void close_pw_overlay(engine::ResMut<HudFlags> hud);

}  // namespace client
