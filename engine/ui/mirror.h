#pragma once
// Keeps the plain UI tree equal to the node entities: adds, updates, reparents, reorders and removes
// nodes. Setters compare before writing, so unchanged entities leave the layout clean.

#include "engine/ecs/world.h"

namespace engine::ui {

void ui_mirror_system(World& world);

}  // namespace engine::ui
