#pragma once
// Keeps the plain UI tree equal to the node entities: adds, updates, reparents, reorders and removes
// nodes. Runs as a system and looks only at entities whose UI components, links or child order changed
// since its previous run (removals widen that to every node, as a store cannot say whose component left).
// Setters compare before writing, so unchanged values leave the layout clean.

#include "engine/ecs/world.h"

namespace engine::ui {

void ui_mirror_system(World& world);

}  // namespace engine::ui
