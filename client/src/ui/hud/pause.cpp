/*
 * Lowers the flag that keeps the password overlay open, nothing more.
 */
#include "ui/hud/pause.h"

namespace client {

void close_pw_overlay(engine::ResMut<HudFlags> hud) {
    hud->pw_change_open = false;
}

}  // namespace client
