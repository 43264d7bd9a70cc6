#pragma once
// The order in which displayed nodes are painted, bottom first. Each tree root and each node with a global
// z-index opens a layer; layers are ordered by z-index (roots count as 0), equal ones in the order they were
// met walking the roots in spawn order. Within a layer parents come before their children and earlier
// siblings before later ones. Hit-testing walks the same order from the top.

#include <vector>

#include "engine/ui/tree.h"

namespace engine::ui {

// Worked out once per layout (interaction and drawing share it) and kept in the tree.
const std::vector<NodeId>& draw_order(UiTree& tree);

}  // namespace engine::ui
