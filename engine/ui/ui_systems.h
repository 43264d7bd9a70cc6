#pragma once
// The UI's per-frame systems over the node entities (see ui_plugin.h for where they run).

#include "engine/ecs/world.h"

namespace engine::ui {

// Lays the mirrored tree out in the window (or UiContext's viewport without one) and writes
// ComputedNode where the results changed.
void ui_layout_system(World& world);

// Applies the pointer policy with this frame's cursor and left button to the last laid-out tree; writes
// Interaction and RelativeCursorPosition only where they changed.
void ui_interaction_system(World& world);

// Builds this frame's draw lists into UiContext, unless nothing painted changed since the last build.
void ui_draw_system(World& world);

}  // namespace engine::ui
