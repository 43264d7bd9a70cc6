#include "engine/ui/mirror.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/ecs/hierarchy.h"
#include "engine/ui/components.h"
#include "engine/ui/ui_context.h"

namespace engine::ui {
namespace {

template <class T>
void collect_changed_nodes(World& world, SystemTicks ticks, std::vector<Entity>& out) {
    if constexpr (std::is_same_v<T, Node>) {
        for (Entity e : Query<Entity, Changed<Node>>(world, ticks)) out.push_back(e);
    } else {
        for (Entity e : Query<Entity, Changed<T>, With<Node>>(world, ticks)) out.push_back(e);
    }
}

template <class... Ts>
struct ComponentSet {
    static bool any_removed(const World& world, SystemTicks ticks) {
        return (world.any_removed<Ts>(ticks) || ...);
    }
    // Appends the node entities on which one of the components changed or arrived inside the window.
    static void collect_changed(World& world, SystemTicks ticks, std::vector<Entity>& out) {
        (collect_changed_nodes<Ts>(world, ticks, out), ...);
    }
};

// What a node copies from its entity (besides its links).
using CopiedComponents = ComponentSet<Node, Text, BackgroundColor, BorderColor, BorderRadius, UiImage,
                                      GlobalZIndex, ScrollPosition, Interaction, PointerIgnored>;

void all_nodes(World& world, std::vector<Entity>& out) {
    for (Entity e : world.query<Entity, With<Node>>()) out.push_back(e);
}

// Slot order, so roots added in one frame keep their spawn order in a world without reused slots.
void sort_unique(std::vector<Entity>& entities) {
    std::sort(entities.begin(), entities.end(), [](Entity a, Entity b) { return a.index < b.index; });
    entities.erase(std::unique(entities.begin(), entities.end()), entities.end());
}

NodeId find_node(const UiContext& ui, Entity e) {
    const auto found = ui.node_of.find(e);
    return found != ui.node_of.end() ? found->second : NodeId{};
}

Visuals visuals_of(const World& world, Entity e) {
    Visuals v;
    if (const auto* bg = world.get<BackgroundColor>(e)) v.background = bg->color;
    if (const auto* border = world.get<BorderColor>(e)) v.border_color = border->color;
    if (const auto* radius = world.get<BorderRadius>(e)) v.radius = radius->radii;
    if (const auto* image = world.get<UiImage>(e))
        v.image = ImageContent{image->image.id().value, image->color};
    return v;
}

// Copies the entity's components into its node, adding the node first when it is new (then true).
bool copy_components(const World& world, UiContext& ui, Entity e) {
    UiTree& tree = ui.tree;
    auto [it, added] = ui.node_of.try_emplace(e);
    if (added) {
        it->second = add_node(tree);
        if (ui.entity_of.size() <= it->second.index) ui.entity_of.resize(it->second.index + 1);
        ui.entity_of[it->second.index] = e;
    }
    const NodeId id = it->second;
    set_style(tree, id, *world.get<Node>(e));
    // Compared before set_text so an unchanged text is not copied.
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
    return added;
}

// The node the entity's node belongs under: its entity parent's when that is a node, else none (a root).
NodeId wanted_parent(const World& world, const UiContext& ui, Entity e, NodeId current) {
    const Parent* p = world.get<Parent>(e);
    if (!p) return NodeId{};
    if (current.valid() && ui.entity_of[current.index] == p->entity) return current;
    return find_node(ui, p->entity);
}

struct Move {
    NodeId id;
    NodeId parent;
};

// Puts each node under its wanted parent. Moved nodes are detached first: attaching them one by one in
// any order could meet a stale link that makes a cycle (a parent and child that swapped places).
// Gives back the entities of the moved nodes.
void link_parents(const World& world, UiContext& ui, const std::vector<Entity>& entities,
                  std::vector<Entity>& moved) {
    std::vector<Move> moves;
    for (Entity e : entities) {
        const NodeId id = find_node(ui, e);
        if (!id.valid()) continue;
        const NodeId current = node(ui.tree, id).parent;
        const NodeId parent = wanted_parent(world, ui, e, current);
        if (parent == current) continue;
        moves.push_back({id, parent});
        moved.push_back(e);
    }
    for (const Move& m : moves) set_parent(ui.tree, m.id, NodeId{});
    for (const Move& m : moves) set_parent(ui.tree, m.id, m.parent);
}

// Orders the node's children as its Children list.
void order_children(const World& world, UiContext& ui, Entity e, std::vector<NodeId>& ordered) {
    const NodeId id = find_node(ui, e);
    const Children* children = world.get<Children>(e);
    if (!id.valid() || !children || node(ui.tree, id).children.size() < 2) return;
    ordered.clear();
    for (Entity c : *children) {
        if (const NodeId child = find_node(ui, c); child.valid()) ordered.push_back(child);
    }
    const std::vector<NodeId>& current = node(ui.tree, id).children;
    if (ordered != current &&
        std::is_permutation(ordered.begin(), ordered.end(), current.begin(), current.end())) {
        set_children(ui.tree, id, ordered);
    }
}

// Drops the nodes of entities that died or lost their Node. Children that are still nodes become roots
// for the moment; the links pass puts them where they now belong.
void remove_stale(const World& world, UiContext& ui) {
    std::vector<Entity> stale;
    for (const auto& [e, id] : ui.node_of) {
        if (!world.has<Node>(e)) stale.push_back(e);
    }
    ui.mirror_visits += ui.node_of.size();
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
    const Tick now = world.change_tick();
    const bool first = !ui.mirrored_at.has_value();
    const SystemTicks ticks{first ? now : *ui.mirrored_at, now};
    ui.mirrored_at = now;
    ui.mirror_visits = 0;

    if (first || world.any_removed<Node>(ticks)) remove_stale(world, ui);

    // Components. A store says that something left it, not from whom: after a removal every node is
    // copied again; otherwise only the nodes where something changed or arrived.
    std::vector<Entity> copied;
    if (first || CopiedComponents::any_removed(world, ticks)) {
        all_nodes(world, copied);
    } else {
        CopiedComponents::collect_changed(world, ticks, copied);
    }
    sort_unique(copied);
    std::vector<Entity> relink;
    for (Entity e : copied) {
        // A new node takes its parent and its children that are nodes already.
        if (!copy_components(world, ui, e)) continue;
        relink.push_back(e);
        if (const Children* children = world.get<Children>(e))
            relink.insert(relink.end(), children->begin(), children->end());
    }

    // Links. A child is linked and unlinked only together with its parent's Children, which change, or
    // for the last child leave; only that removal leaves no trace of whom it concerned. A node whose
    // Children changed has its children and the nodes the tree still has under it looked at.
    std::vector<Entity> reorder;
    const bool relink_all = first || world.any_removed<Children>(ticks);
    if (relink_all) {
        relink.clear();
        all_nodes(world, relink);
    }
    for (auto [e, children] : Query<Entity, const Children&, Changed<Children>, With<Node>>(world, ticks)) {
        reorder.push_back(e);
        if (relink_all) continue;
        relink.insert(relink.end(), children.begin(), children.end());
        if (const NodeId id = find_node(ui, e); id.valid()) {
            for (NodeId child : node(ui.tree, id).children) relink.push_back(ui.entity_of[child.index]);
        }
    }
    sort_unique(relink);
    std::vector<Entity> moved;
    link_parents(world, ui, relink, moved);
    // A moved node joined the end of its new parent's children.
    for (Entity e : moved) {
        if (const Parent* p = world.get<Parent>(e)) reorder.push_back(p->entity);
    }
    sort_unique(reorder);
    std::vector<NodeId> ordered;
    for (Entity e : reorder) order_children(world, ui, e, ordered);

    ui.mirror_visits += copied.size() + relink.size() + reorder.size();
}

}  // namespace engine::ui
