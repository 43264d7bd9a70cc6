/*
 * Keeps the UI node tree consistent while it is edited and records what the next layout must redo.
 * Nodes live in one vector of reusable slots, and an id pairs a slot index with a generation, so
 * an id held after its node is removed stops matching. Adding, moving and removing go through
 * detach and attach, which dirty a parent that gains or loses a child. Setters return early on an
 * equal value; otherwise they mark nodes dirty, raise structure_changed or advance paint_revision,
 * according to what the change can affect.
 */
#include "engine/ui/tree.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace engine::ui {

Rect intersect(const Rect& a, const Rect& b) {
    Rect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    // Disjoint rectangles give a max below min, so max is raised to min: spans 0..10 and 20..30
    // yield 20..10, which becomes the empty 20..20.
    r.max = glm::max(r.max, r.min);
    return r;
}

Rect visible_rect(const LayoutResult& result) {
    return intersect(result.clip, Rect{result.position, result.position + result.size});
}

bool contains(const UiTree& tree, NodeId id) {
    return id.index < tree.nodes.size() && tree.nodes[id.index].alive &&
           tree.nodes[id.index].generation == id.generation;
}

// The id must be live: only the assert checks it, and NDEBUG builds drop that. The reference
// points into tree.nodes, so a later add_node can leave it dangling.
UiNode& node(UiTree& tree, NodeId id) {
    assert(contains(tree, id));
    return tree.nodes[id.index];
}

const UiNode& node(const UiTree& tree, NodeId id) {
    assert(contains(tree, id));
    return tree.nodes[id.index];
}

// Results cached before a change must never answer again.
static void forget_cached_layout(UiNode& n) {
    for (LayoutCache& c : n.measured) c.valid = false;
    n.laid_out.valid = false;
}

void mark_dirty(UiTree& tree, NodeId id) {
    // Ancestors' sizes may depend on this node, so the flag climbs until it meets a node already dirty
    // (whose ancestors are dirty too: the flag is only ever set this way and cleared by a full layout).
    while (contains(tree, id)) {
        UiNode& n = tree.nodes[id.index];
        if (n.dirty) break;
        n.dirty = true;
        forget_cached_layout(n);
        id = n.parent;
    }
}

void invalidate_layout(UiTree& tree) {
    for (UiNode& n : tree.nodes) {
        // Freed slots stay clean; flagging all live nodes together keeps the rule that a dirty
        // node has dirty ancestors.
        n.dirty = n.alive;
        forget_cached_layout(n);
    }
    tree.structure_changed = true;
}

static void detach(UiTree& tree, NodeId id) {
    UiNode& n = node(tree, id);
    std::vector<NodeId>& siblings = n.parent.valid() ? node(tree, n.parent).children : tree.roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    if (n.parent.valid()) {
        NodeId parent = n.parent;
        n.parent = {};
        mark_dirty(tree, parent);
    }
}

static void attach(UiTree& tree, NodeId id, NodeId parent) {
    if (contains(tree, parent)) {
        node(tree, id).parent = parent;
        node(tree, parent).children.push_back(id);
        // The parent is marked, not the child: a new node starts dirty, so a climb from it would
        // stop at once and miss the ancestors.
        mark_dirty(tree, parent);
    } else {
        tree.roots.push_back(id);
    }
}

NodeId add_node(UiTree& tree, NodeId parent) {
    std::uint32_t index;
    if (!tree.free_slots.empty()) {
        index = tree.free_slots.back();
        tree.free_slots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tree.nodes.size());
        tree.nodes.emplace_back();
    }
    UiNode& n = tree.nodes[index];
    // A freed slot keeps its generation, so adding one tells the new node from old ids: slot 4
    // first goes out as {4, 1} and, once removed and reused, as {4, 2}.
    const std::uint32_t generation = n.generation + 1;
    n = UiNode{};
    n.generation = generation;
    n.alive = true;
    NodeId id{index, generation};
    attach(tree, id, parent);
    tree.structure_changed = true;
    return id;
}

static void free_subtree(UiTree& tree, NodeId id) {
    UiNode& n = tree.nodes[id.index];
    // Children go first because resetting n destroys the list being walked. Nothing here resizes
    // tree.nodes, so n stays valid through the recursion.
    for (NodeId child : n.children) free_subtree(tree, child);
    const std::uint32_t generation = n.generation;
    n = UiNode{};
    n.generation = generation;
    tree.free_slots.push_back(id.index);
}

void remove_node(UiTree& tree, NodeId id) {
    if (!contains(tree, id)) return;
    // Detaching needs a live id and the parent link, both of which free_subtree wipes.
    detach(tree, id);
    free_subtree(tree, id);
    tree.structure_changed = true;
}

void set_parent(UiTree& tree, NodeId id, NodeId parent) {
    if (!contains(tree, id) || node(tree, id).parent == parent) return;
    // Refuse cycles: the new parent must not be the node itself or one of its descendants.
    for (NodeId p = parent; contains(tree, p); p = node(tree, p).parent) {
        if (p == id) return;
    }
    // Links change only after the cycle walk, so a refused move leaves the tree as it was. A stale
    // parent ends that walk at once, and attach then makes the node a root.
    detach(tree, id);
    attach(tree, id, parent);
    tree.structure_changed = true;
}

void set_children(UiTree& tree, NodeId id, const std::vector<NodeId>& children) {
    UiNode& n = node(tree, id);
    if (n.children == children) return;
    assert(std::is_permutation(n.children.begin(), n.children.end(), children.begin(), children.end()));
    n.children = children;
    mark_dirty(tree, id);
    tree.structure_changed = true;
}

// Insets are left out: only the parent resolves them, when it places the node.
static bool uses_percent(const Style& s) {
    // A new Style length that accepts percentages belongs in this list too, or percent_style would
    // stay false and the pixel values in `fixed` would be taken as complete.
    const Val vals[] = {s.width,        s.height,        s.min_width,     s.min_height,     s.max_width,
                        s.max_height,   s.margin.left,   s.margin.right,  s.margin.top,     s.margin.bottom,
                        s.padding.left, s.padding.right, s.padding.top,   s.padding.bottom, s.border.left,
                        s.border.right, s.border.top,    s.border.bottom, s.row_gap,        s.column_gap};
    return std::any_of(std::begin(vals), std::end(vals), [](Val v) { return v.kind == Val::Kind::Percent; });
}

// Percentages come out as NaN just like auto, so percent_style has to be checked before these
// values are used.
static float px_or_open(Val v) {
    return v.kind == Val::Kind::Px ? v.value : std::numeric_limits<float>::quiet_NaN();
}

static glm::vec4 px_sides(const Edges& e) {
    auto px_or_zero = [](Val v) { return v.kind == Val::Kind::Px ? v.value : 0.0f; };
    return {px_or_zero(e.left), px_or_zero(e.top), px_or_zero(e.right), px_or_zero(e.bottom)};
}

static FixedLengths fixed_lengths(const Style& s) {
    FixedLengths f;
    f.size = {px_or_open(s.width), px_or_open(s.height)};
    f.min = {px_or_open(s.min_width), px_or_open(s.min_height)};
    f.max = {px_or_open(s.max_width), px_or_open(s.max_height)};
    f.margin = px_sides(s.margin);
    f.padding = px_sides(s.padding);
    f.border = px_sides(s.border);
    f.grow = s.flex_grow;
    f.display = s.display;
    f.position_type = s.position_type;
    f.align_self = s.align_self;
    f.overflow = s.overflow;
    return f;
}

// An absolute node moved by its insets keeps its size unless an axis has both insets set (it then spans
// between them): its parent only has to place it again, and its own cached layout stays good.
static bool only_moved(const Style& before, const Style& after) {
    if (before.position_type != PositionType::Absolute || after.position_type != PositionType::Absolute)
        return false;
    const auto spans = [](const Edges& e) {
        return (!e.left.is_auto() && !e.right.is_auto()) || (!e.top.is_auto() && !e.bottom.is_auto());
    };
    // Both styles are tested, since leaving a spanning state can change the size as much as
    // entering one.
    if (spans(before.inset) || spans(after.inset)) return false;
    // Swapping the new insets into a copy of the old style makes the comparison fail on a
    // difference in any other field.
    Style moved = before;
    moved.inset = after.inset;
    return moved == after;
}

void set_style(UiTree& tree, NodeId id, const Style& style) {
    UiNode& n = node(tree, id);
    if (n.style == style) return;
    // Decided before n.style is overwritten, since it compares old and new. A root has no parent
    // to place it again, so it is marked itself.
    const NodeId relaid = n.parent.valid() && only_moved(n.style, style) ? n.parent : id;
    n.percent_style = uses_percent(style);
    n.fixed = fixed_lengths(style);
    if (n.style.display != style.display) tree.structure_changed = true;
    n.style = style;
    mark_dirty(tree, relaid);
}

void set_text(UiTree& tree, NodeId id, std::optional<TextContent> text) {
    UiNode& n = node(tree, id);
    if (n.text == text) return;
    // Only the characters and their size change the measured size; colours and shadows are drawn as is.
    const bool shape_changed = n.text.has_value() != text.has_value() ||
                               (text && (n.text->text != text->text || n.text->font_size != text->font_size));
    n.text = std::move(text);
    n.has_text = n.text.has_value();
    // ui_draw_system checks this counter before rebuilding, so a colour change repaints without a
    // layout.
    ++tree.paint_revision;
    if (shape_changed) {
        n.shaped = ShapedText{};
        mark_dirty(tree, id);
    }
}

void set_visuals(UiTree& tree, NodeId id, const Visuals& visuals) {
    UiNode& n = node(tree, id);
    if (n.visuals == visuals) return;
    n.visuals = visuals;
    ++tree.paint_revision;
}

void set_z_index(UiTree& tree, NodeId id, std::optional<int> z_index) {
    UiNode& n = node(tree, id);
    if (n.z_index == z_index) return;
    n.z_index = z_index;
    tree.structure_changed = true;
}

void set_scroll_y(UiTree& tree, NodeId id, float scroll_y) {
    UiNode& n = node(tree, id);
    if (n.scroll_y == scroll_y) return;
    n.scroll_y = scroll_y;
    mark_dirty(tree, id);
}

}  // namespace engine::ui
