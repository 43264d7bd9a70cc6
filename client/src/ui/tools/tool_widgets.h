#pragma once
// What the developer tools' windows share: the small nudge button, the copy icon and the clipboard copy
// that reports only to the log.

#include <string>
#include <string_view>

#include "engine/app/app.h"
#include "engine/ui/components.h"

namespace client {

// A 26 x 24 button with the one-character caption. The caller adds its role.
engine::EntityCommands spawn_nudge_button(engine::EntityCommands& parent, std::string_view caption);

// Two overlapping outlined sheets, 14 x 14.
void spawn_copy_icon(engine::EntityCommands& parent);

// Puts the text on the system clipboard; logs `done` on success, the clipboard's error otherwise.
void copy_to_clipboard(std::string_view text, std::string_view done);

}  // namespace client
