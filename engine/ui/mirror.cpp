#include "engine/ui/mirror.h"

#include <algorithm>

#include "engine/ecs/hierarchy.h"
#include "engine/ui/components.h"
#include "engine/ui/ui_context.h"

namespace engine::ui {
namespace {

Visuals visuals_of(const World& world, Entity e) {
    Visuals v;
    if (const auto* bg = world.get<BackgroundColor>(e)) v.background = bg->color;
    if (const auto* border = world.get<BorderColor>(e)) v.border_color = border->color;
    if (const auto* radius = world.get<BorderRadius>(e)) v.radius = radius->radii;
    if (const auto* image = world.get<UiImage>(e))
        v.image = ImageContent{image->image.id().value, image->color};
    return v;
}

// Drops the nodes of entities that died or lost their Node. Children that are still nodes become roots
// for the moment; the parent pass below puts them where they now belong.
void remove_stale(World& world, UiContext& ui) {
    std::vector<Entity> stale;
    for (const auto& [e, id] : ui.node_of) {
        if (!world.get<Node>(e)) stale.push_back(e);
    }
    for (Entity e : stale) {
        const NodeId id = ui.node_of[e];
        ui.node_of.erase(e);
        if (!contains(ui.tree, id)) continue;
        const std::vector<NodeId> children = node(ui.tree, id).children;
        for (NodeId child : children) {
            if (ui.node_of.contains(ui.entity_of[child.index])) set_parent(ui.tree, child, NodeId{});
        }
        remove_node(ui.tree, id);
    }
}

}  // namespace

void ui_mirror_system(World& world) {
    UiContext& ui = world.resource_mut<UiContext>();
    UiTree& tree = ui.tree;
    remove_stale(world, ui);

    // New nodes are added in slot order, so roots spawned in one frame keep their spawn order in a world
    // without reused slots.
    std::vector<Entity> entities;
    for (Entity e : world.query<Entity, With<Node>>()) entities.push_back(e);
    std::sort(entities.begin(), entities.end(), [](Entity a, Entity b) { return a.index < b.index; });

    for (Entity e : entities) {
        auto [it, added] = ui.node_of.try_emplace(e);
        if (added) {
            it->second = add_node(tree);
            if (ui.entity_of.size() <= it->second.index) ui.entity_of.resize(it->second.index + 1);
            ui.entity_of[it->second.index] = e;
        }
        const NodeId id = it->second;
        set_style(tree, id, *world.get<Node>(e));
        // Compared before set_text so an unchanged text is not copied every frame.
        const Text* text = world.get<Text>(e);
        const UiNode& current = node(tree, id);
        if (text ? !(current.text && *current.text == *text) : current.text.has_value()) {
            set_text(tree, id, text ? std::optional<TextContent>(*text) : std::nullopt);
        }
        set_visuals(tree, id, visuals_of(world, e));
        const auto* z = world.get<GlobalZIndex>(e);
        set_z_index(tree, id, z ? std::optional<int>(z->value) : std::nullopt);
        const auto* scroll = world.get<ScrollPosition>(e);
        set_scroll_y(tree, id, scroll ? scroll->y : 0.0f);
        UiNode& n = node(tree, id);
        n.interactive = world.has<Interaction>(e);
        n.pointer_ignored = world.has<PointerIgnored>(e);
    }

    // Parents: the entity parent when it is a node, else none.
    for (Entity e : entities) {
        const NodeId id = ui.node_of[e];
        NodeId parent;
        if (const Parent* p = world.get<Parent>(e)) {
            if (auto found = ui.node_of.find(p->entity); found != ui.node_of.end()) parent = found->second;
        }
        set_parent(tree, id, parent);
    }

    // Child order follows the entity's Children list.
    std::vector<NodeId> ordered;
    for (Entity e : entities) {
        const Children* children = world.get<Children>(e);
        const NodeId id = ui.node_of[e];
        if (!children || node(tree, id).children.size() < 2) continue;
        ordered.clear();
        for (Entity c : *children) {
            if (auto found = ui.node_of.find(c); found != ui.node_of.end()) ordered.push_back(found->second);
        }
        const std::vector<NodeId>& current = node(tree, id).children;
        if (ordered != current &&
            std::is_permutation(ordered.begin(), ordered.end(), current.begin(), current.end())) {
            set_children(tree, id, ordered);
        }
    }
}

}  // namespace engine::ui
