/*
 * Checks that the node tree in UiContext follows the entity world. MirrorApp builds a small
 * hierarchy and lets it settle; each case then makes one change to the world, runs one update, and
 * compares the tree with an expected fact and with a tree mirrored from an empty UiContext.
 * view_of turns both trees into values keyed by entity, so node ids, which depend on history, stay
 * out of the comparison. The last test reads counters instead, to show that an unchanged frame
 * visits no nodes and that one write costs one visit.
 */
#include "engine/ui/mirror.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui_trees.h"
#include "engine/app/app.h"
#include "engine/ecs/hierarchy.h"
#include "engine/ui/components.h"
#include "engine/ui/ui_context.h"
#include "engine/ui/ui_plugin.h"
#include "engine/window/window_plugin.h"
#include "ui/test_font.h"

namespace engine::ui {
namespace {

template <class T>
T& written(World& world, Entity e) {
    // Writes through this reference alter the stored component in place, which is a different path
    // from insert with a whole new value. A missing component throws, so the test fails with a
    // message instead of dereferencing null.
    T* value = world.get_mut<T>(e);
    if (value == nullptr) throw std::runtime_error("component missing");
    return *value;
}

// What the tree holds for one node entity, named by entities so two mirrors can be compared.
struct NodeView {
    // A default Entity stands for no parent, so a root compares equal to another root.
    Entity parent;
    // Kept in tree order and compared in that order, so a wrong sibling order counts as a
    // difference.
    std::vector<Entity> children;
    Style style;
    std::optional<TextContent> text;
    Visuals visuals;
    std::optional<int> z_index;
    float scroll_y = 0.0f;
    bool interactive = false;
    bool pointer_ignored = false;
    // Compares just the fields copied into this struct; a property of UiNode that is to be checked
    // needs a field here and a line in view_of.
    bool operator==(const NodeView&) const = default;
};

struct TreeView {
    std::map<std::uint64_t, NodeView> nodes;  // by entity bits
    std::vector<Entity> roots;
    bool operator==(const TreeView&) const = default;
};

TreeView view_of(const UiContext& ui) {
    TreeView v;
    // The index of an invalid id must not be used to look into entity_of, so such an id becomes a
    // default Entity.
    auto entity = [&ui](NodeId id) { return id.valid() ? ui.entity_of[id.index] : Entity{}; };
    for (const auto& [e, id] : ui.node_of) {
        const UiNode& n = node(ui.tree, id);
        NodeView& out = v.nodes[e.to_bits()];
        // Children start empty because the tree stores them as node ids; the loop below translates
        // them one by one.
        out = NodeView{entity(n.parent), {},         n.style,       n.text,           n.visuals,
                       n.z_index,        n.scroll_y, n.interactive, n.pointer_ignored};
        for (NodeId c : n.children) out.children.push_back(entity(c));
    }
    // Roots keep the order in which they became roots, which only a mirror with the same history shares.
    for (NodeId r : ui.tree.roots) v.roots.push_back(entity(r));
    // Sorting by bits removes the history: roots with bits 9, 4 and roots with bits 4, 9 both end
    // up as 4, 9.
    std::sort(v.roots.begin(), v.roots.end(), [](Entity a, Entity b) { return a.to_bits() < b.to_bits(); });
    return v;
}

// What a mirror starting from nothing makes of the world as it is now.
TreeView fresh_view(World& world) {
    // The mirror system works on the UiContext resource inside the world, so the empty context has
    // to be swapped into that place for the run. The reference stays bound to the resource, while
    // the local variable holds the app's real state in the meantime.
    UiContext& live = world.resource_mut<UiContext>();
    UiContext fresh;
    std::swap(fresh, live);
    ui_mirror_system(world);
    TreeView v = view_of(live);
    // Puts the app's own context back. The caller passes view_of and fresh_view as arguments of
    // one comparison, whose evaluation order is unspecified, so the resource must be the same
    // before and after this function.
    std::swap(fresh, live);
    return v;
}

// root (column) -> button (interactive, coloured) -> label (text); root -> spare (not a node yet);
// root -> panel (bordered, pointer-ignored); holder (not a node) -> orphan (a root in the UI), stray (not a
// node).
struct MirrorApp {
    App app;
    Entity root, button, label, spare, panel, holder, orphan, stray;

    MirrorApp() {
        app.add_plugins(input_plugin, UiPlugin{testing::kTestFontPath});
        World& w = app.world();
        root = w.spawn(Node{.flex_direction = FlexDirection::Column});
        button = w.spawn(Node{.width = px(240), .height = px(64)}, Interaction::None,
                         BackgroundColor{{0.25f, 0.28f, 0.3f, 1}});
        label = w.spawn(Node{}, Text{.text = "Play", .font_size = 22.0f});
        panel = w.spawn(Node{.height = px(30)}, BorderColor{{1, 0, 0, 1}}, PointerIgnored{});
        // Spawned without a Node but linked between button and panel below, so that a later case
        // can turn it into a node and expect it in the middle.
        spare = w.spawn();
        holder = w.spawn();
        orphan = w.spawn(Node{.width = px(5)});
        stray = w.spawn();
        w.add_child(root, button);
        w.add_child(button, label);
        w.add_child(root, spare);
        w.add_child(root, panel);
        w.add_child(holder, orphan);
        w.add_child(holder, stray);
        // A case starts after two frames, so its change meets a tree that has already been built
        // and run once more, not the initial build.
        app.update();
        app.update();
    }

    const UiContext& ui() const { return app.world().resource<UiContext>(); }
    bool mirrored(Entity e) const { return ui().node_of.contains(e); }
    const UiNode& node_of(Entity e) const {
        const auto found = ui().node_of.find(e);
        // Throws rather than returning something empty, so a check on an entity that has dropped
        // out of the tree can't pass by accident. Use mirrored to ask whether it is there.
        if (found == ui().node_of.end()) throw std::runtime_error("entity not mirrored");
        return node(ui().tree, found->second);
    }
    Entity entity_of(NodeId id) const { return id.valid() ? ui().entity_of[id.index] : Entity{}; }
    std::vector<Entity> children_of(Entity e) const {
        std::vector<Entity> out;
        for (NodeId c : node_of(e).children) out.push_back(entity_of(c));
        return out;
    }
};

TEST(UiMirror, every_kind_of_change_reaches_the_tree_in_the_same_frame) {
    // No image is loaded for this handle; the case only compares its id with the texture value in
    // the node.
    const Handle<Image> icon = Handle<Image>::make_new();
    const Color teal{0.2f, 0.6f, 0.7f, 1};
    struct Case {
        const char* what;
        // Makes exactly one kind of change. It gets the fixture as const, so it alters the app
        // through the World argument.
        std::function<void(World&, const MirrorApp&)> change;
        std::function<bool(const MirrorApp&)> shows;
    };
    const std::vector<Case> cases = {
        {"style replaced", [](World& w, const MirrorApp& m) { w.insert(m.button, Node{.width = px(100)}); },
         [](const MirrorApp& m) { return m.node_of(m.button).style.width == px(100); }},
        {"style written in place",
         [](World& w, const MirrorApp& m) { written<Node>(w, m.label).height = px(9); },
         [](const MirrorApp& m) { return m.node_of(m.label).style.height == px(9); }},
        {"text", [](World& w, const MirrorApp& m) { written<Text>(w, m.label).text = "Quit"; },
         [](const MirrorApp& m) {
             // Compares the whole Text, so the font size must survive a write to the string alone.
             return m.node_of(m.label).text == Text{.text = "Quit", .font_size = 22.0f};
         }},
        {"image", [&](World& w, const MirrorApp& m) { w.insert(m.panel, UiImage{icon}); },
         [&](const MirrorApp& m) {
             const auto& image = m.node_of(m.panel).visuals.image;
             return image && image->texture == icon.id().value;
         }},
        {"colour", [&](World& w, const MirrorApp& m) { written<BackgroundColor>(w, m.button).color = teal; },
         [&](const MirrorApp& m) { return m.node_of(m.button).visuals.background == teal; }},
        {"z-index", [](World& w, const MirrorApp& m) { w.insert(m.label, GlobalZIndex{5}); },
         [](const MirrorApp& m) { return m.node_of(m.label).z_index == 5; }},
        {"scroll", [](World& w, const MirrorApp& m) { w.insert(m.root, ScrollPosition{12}); },
         [](const MirrorApp& m) { return m.node_of(m.root).scroll_y == 12.0f; }},
        {"interaction added", [](World& w, const MirrorApp& m) { w.insert(m.label, Interaction::None); },
         [](const MirrorApp& m) { return m.node_of(m.label).interactive; }},
        {"interaction removed", [](World& w, const MirrorApp& m) { w.remove<Interaction>(m.button); },
         [](const MirrorApp& m) { return !m.node_of(m.button).interactive; }},
        {"pointer-ignored added", [](World& w, const MirrorApp& m) { w.insert(m.orphan, PointerIgnored{}); },
         [](const MirrorApp& m) { return m.node_of(m.orphan).pointer_ignored; }},
        {"pointer-ignored removed", [](World& w, const MirrorApp& m) { w.remove<PointerIgnored>(m.panel); },
         [](const MirrorApp& m) { return !m.node_of(m.panel).pointer_ignored; }},
        {"text removed", [](World& w, const MirrorApp& m) { w.remove<Text>(m.label); },
         [](const MirrorApp& m) { return !m.node_of(m.label).text; }},
        {"colour removed", [](World& w, const MirrorApp& m) { w.remove<BackgroundColor>(m.button); },
         [](const MirrorApp& m) { return m.node_of(m.button).visuals.background == Color{}; }},
        {"reparented", [](World& w, const MirrorApp& m) { w.add_child(m.panel, m.label); },
         [](const MirrorApp& m) { return m.entity_of(m.node_of(m.label).parent) == m.panel; }},
        {"made a root", [](World& w, const MirrorApp& m) { w.remove_parent(m.panel); },
         [](const MirrorApp& m) {
             // The panel's old parent has to drop it too. The spare child has no Node, so button
             // is the only child left in the tree.
             return !m.node_of(m.panel).parent.valid() && m.children_of(m.root) == std::vector{m.button};
         }},
        {"last child made a root", [](World& w, const MirrorApp& m) { w.remove_parent(m.label); },
         [](const MirrorApp& m) {
             return !m.node_of(m.label).parent.valid() && m.children_of(m.button).empty();
         }},
        {"children reordered",
         [](World& w, const MirrorApp& m) {
             // Writes the list directly, without touching the child entities. Button, spare, panel
             // becomes panel, spare, button; spare is skipped in the tree, which leaves panel,
             // button.
             std::vector<Entity>& list = written<Children>(w, m.root).list;
             std::reverse(list.begin(), list.end());
         },
         [](const MirrorApp& m) {
             return m.children_of(m.root) == std::vector{m.panel, m.button};
         }},
        {"parent and child swap places",
         [](World& w, const MirrorApp& m) {
             // The label is detached first because it still sits under the button; putting the
             // button under it at that point would close a loop. Root's list goes from button,
             // spare, panel to button, spare, panel, label, and loses button in the last step.
             w.remove_parent(m.label);
             w.add_child(m.root, m.label);
             w.add_child(m.label, m.button);
         },
         [](const MirrorApp& m) {
             return m.children_of(m.root) == std::vector{m.panel, m.label} &&
                    m.children_of(m.label) == std::vector{m.button};
         }},
        {"new node under a node",
         [](World& w, const MirrorApp& m) { w.add_child(m.panel, w.spawn(Node{}, Text{.text = "new"})); },
         [](const MirrorApp& m) {
             // The new entity is spawned inside the change and isn't known here, so it is
             // recognised by its text.
             const std::vector<Entity> kids = m.children_of(m.panel);
             return kids.size() == 1 && m.node_of(kids[0]).text == Text{.text = "new"};
         }},
        {"new node between existing children",
         [](World& w, const MirrorApp& m) {
             // The entity gets its place in the list while it is still plain and becomes a node
             // last, so its position must be read from Children. Rotating button, spare, panel, e
             // by one gives e, button, spare, panel.
             const Entity e = w.spawn();
             w.add_child(m.root, e);
             std::vector<Entity>& list = written<Children>(w, m.root).list;
             std::rotate(list.begin(), list.end() - 1, list.end());  // e first
             w.insert(e, Node{});
         },
         [](const MirrorApp& m) {
             // With e unknown here, its place is proved by the others: three children with button
             // and panel at positions 1 and 2 leave position 0 for it.
             const std::vector<Entity> kids = m.children_of(m.root);
             return kids.size() == 3 && kids[1] == m.button && kids[2] == m.panel;
         }},
        {"a child in the middle becomes a node",
         [](World& w, const MirrorApp& m) { w.insert(m.spare, Node{}); },
         [](const MirrorApp& m) {
             // The order comes from the Children list, not from when an entity became a node;
             // appending would give button, panel, spare.
             return m.children_of(m.root) == std::vector{m.button, m.spare, m.panel};
         }},
        {"a root taken in by a node", [](World& w, const MirrorApp& m) { w.add_child(m.panel, m.orphan); },
         [](const MirrorApp& m) { return m.children_of(m.panel) == std::vector{m.orphan}; }},
        {"a parent becomes a node", [](World& w, const MirrorApp& m) { w.insert(m.holder, Node{}); },
         [](const MirrorApp& m) { return m.children_of(m.holder) == std::vector{m.orphan}; }},
        {"node removed", [](World& w, const MirrorApp& m) { w.remove<Node>(m.button); },
         [](const MirrorApp& m) {
             // Only the component goes, so the label is still alive and still a node; without a
             // mirrored parent it becomes a root.
             return !m.mirrored(m.button) && !m.node_of(m.label).parent.valid() &&
                    m.children_of(m.root) == std::vector{m.panel};
         }},
        {"despawned", [](World& w, const MirrorApp& m) { w.despawn(m.button); },
         [](const MirrorApp& m) {
             // Unlike removing the Node, despawning takes the descendants along, so the label must
             // leave the tree as well.
             return !m.mirrored(m.button) && !m.mirrored(m.label) &&
                    m.children_of(m.root) == std::vector{m.panel};
         }},
    };
    for (const Case& c : cases) {
        // A new app for each case keeps one change from hiding or causing the effects of another.
        MirrorApp m;
        c.change(m.app.world(), m);
        // A single update between change and check is what pins down the same frame; a second one
        // would let a late mirror pass.
        m.app.update();
        EXPECT_TRUE(c.shows(m)) << c.what;
        // Nothing else may lag: the tree equals what a mirror starting from nothing makes of the world.
        EXPECT_EQ(view_of(m.ui()), fresh_view(m.app.world())) << c.what;
    }
}

TEST(UiMirror, looks_only_at_what_changed) {
    App app;
    app.add_plugins(input_plugin, UiPlugin{testing::kTestFontPath});
    World& w = app.world();
    fixtures::spawn_hud(w);
    app.update();
    const UiContext& ui = w.resource<UiContext>();
    EXPECT_EQ(ui.node_of.size(), 300u);
    app.update();
    // Copied by value, because ui refers to the live resource and shows new numbers after each
    // update.
    const std::uint64_t painted = ui.tree.paint_revision;
    const std::uint32_t laid_out = ui.tree.layout_pass;
    app.update();
    EXPECT_EQ(ui.mirror_visits, 0u);  // an unchanged frame
    EXPECT_EQ(ui.tree.paint_revision, painted);
    EXPECT_EQ(ui.tree.layout_pass, laid_out);

    std::vector<Entity> bars;
    // Picks nodes with a background and no border. The count is asserted, not merely expected,
    // since the first element is used right after.
    for (auto [e, bg] : w.query<Entity, const BackgroundColor&, Without<BorderColor>>()) bars.push_back(e);
    ASSERT_EQ(bars.size(), 9u);
    written<BackgroundColor>(w, bars[0]).color = {0, 1, 0, 1};
    app.update();
    // One changed component among 300 nodes costs one visit, so neither the parent nor the
    // siblings are looked at again.
    EXPECT_EQ(ui.mirror_visits, 1u);
    EXPECT_NE(ui.tree.paint_revision, painted);
    app.update();
    // The write is reported for one frame only, and the counter describes the latest run instead
    // of adding up.
    EXPECT_EQ(ui.mirror_visits, 0u);
}

}  // namespace
}  // namespace engine::ui
