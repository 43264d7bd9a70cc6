#pragma once
// Test shorthands that fail loudly instead of handing back null.
#include <stdexcept>

#include "engine/ecs/world.h"

namespace engine::testing {

template <class T>
T component(const World& world, Entity e) {
    const T* p = world.get<T>(e);
    if (p == nullptr) throw std::runtime_error("component missing");
    return *p;
}

template <class T>
T resource(const World& world) {
    const T* p = world.get_resource<T>();
    if (p == nullptr) throw std::runtime_error("resource missing");
    return *p;
}

}  // namespace engine::testing
