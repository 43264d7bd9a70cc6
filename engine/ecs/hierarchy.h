#pragma once
// Parent/child links. Keep them consistent through World::add_child / remove_parent or the matching
// commands; inserting Parent or Children by hand bypasses the bookkeeping.
#include <vector>

#include "engine/ecs/entity.h"

namespace engine {

struct Parent {
    Entity entity;
    Entity get() const { return entity; }
};

// Ordered: children keep the order in which they were added.
struct Children {
    std::vector<Entity> list;
    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }
    std::size_t size() const { return list.size(); }
    bool empty() const { return list.empty(); }
    Entity operator[](std::size_t i) const { return list[i]; }
};

}  // namespace engine
