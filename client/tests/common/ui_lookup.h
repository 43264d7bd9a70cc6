#pragma once
// Finding the client's UI nodes the way a person finds them on screen: by what they show.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "engine/ecs/hierarchy.h"
#include "engine/ecs/query.h"
#include "engine/ecs/world.h"
#include "engine/ui/components.h"
#include "ui/widgets/text_field.h"

namespace client::testing {

inline std::vector<engine::Entity> children_of(const engine::World& world, engine::Entity e) {
    const auto* c = world.get<engine::Children>(e);
    return c ? c->list : std::vector<engine::Entity>{};
}

// The first text among the node and its descendants.
inline std::string caption_of(const engine::World& world, engine::Entity e) {
    if (const auto* t = world.get<engine::ui::Text>(e)) return t->text;
    for (engine::Entity c : children_of(world, e))
        if (std::string found = caption_of(world, c); !found.empty()) return found;
    return {};
}

inline int depth_of(const engine::World& world, engine::Entity e) {
    int depth = 0;
    for (const auto* p = world.get<engine::Parent>(e); p; p = world.get<engine::Parent>(p->entity)) ++depth;
    return depth;
}

// The interactive node (not a text field) whose caption is `text`, or else the text node showing it. Of
// several such nodes the deepest wins: a button rather than the overlay around it that shows the same first
// text.
inline engine::Entity node_showing(engine::World& world, std::string_view text) {
    std::optional<engine::Entity> found;
    for (auto [e, state] : world.query<engine::Entity, const engine::ui::Interaction&>()) {
        if (world.get<TextField>(e) || caption_of(world, e) != text) continue;
        if (!found || depth_of(world, e) > depth_of(world, *found)) found = e;
    }
    if (found) return *found;
    for (auto [e, t] : world.query<engine::Entity, const engine::ui::Text&>())
        if (t.text == text) return e;
    ADD_FAILURE() << "no node shows \"" << text << "\"";
    return {};
}

inline bool any_node_shows(engine::World& world, std::string_view text) {
    for (const engine::ui::Text& t : world.query<const engine::ui::Text&>())
        if (t.text == text) return true;
    return false;
}

// The middle of the node as last laid out, in logical pixels.
inline glm::vec2 centre_of(const engine::World& world, engine::Entity e) {
    const auto* node = world.get<engine::ui::ComputedNode>(e);
    EXPECT_NE(node, nullptr) << "not laid out";
    return node ? node->position + node->size * 0.5f : glm::vec2(-1.0f);
}

template <class Marker>
engine::Entity single_with(engine::World& world) {
    auto found = world.query<engine::Entity, engine::With<Marker>>();
    EXPECT_EQ(found.count(), 1u);
    for (engine::Entity e : found) return e;
    return {};
}

}  // namespace client::testing
