#pragma once
// The full-window overlays of the HUD (pause menu, password change, demolish dialog): a darkened layer
// with its content in a centred column.

#include "engine/app/app.h"

namespace client {

// A top-level column over the whole window, content centred both ways 10 px apart, darkened by black of
// the given alpha. It takes the pointer, so the UI beneath cannot be clicked through it; the world's
// picking still can unless the caller adds BlocksClicks (the dialogs do, the pause menu does not).
engine::EntityCommands spawn_overlay_root(engine::Commands& commands, float darkness);

}  // namespace client
