#pragma once
// The retained UI tree as plain data: what each node looks like, how it lays out, and the results of the
// last layout. Layout, drawing and hit-testing all read this one structure; none of them touch GL.
//
// Setters compare before writing, so a node (and its ancestors) is marked dirty only when something that
// affects layout really changed; visual-only changes (colours, images) never force a relayout. Moving an
// absolute node by its insets (without spanning an axis) dirties only its parent, which places it again:
// the node's own layout, its text's measurement included, is kept.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/shaped_text.h"
#include "engine/ui/style.h"

namespace engine::ui {

// sRGB components and alpha, each 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color&) const = default;
};

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    bool operator==(const Rect&) const = default;
};

Rect intersect(const Rect& a, const Rect& b);

enum class TextJustify : std::uint8_t { Left, Center, Right };

struct TextShadow {
    glm::vec2 offset{1.0f, 1.0f};
    Color color{0, 0, 0, 0.75f};
    bool operator==(const TextShadow&) const = default;
};

struct TextContent {
    std::string text;
    float font_size = 16.0f;
    Color color{1, 1, 1, 1};
    TextJustify justify = TextJustify::Left;
    std::optional<TextShadow> shadow{};
    bool operator==(const TextContent&) const = default;
};

struct CornerRadii {
    float top_left = 0, top_right = 0, bottom_right = 0, bottom_left = 0;
    static constexpr CornerRadii all(float r) { return {r, r, r, r}; }
    bool operator==(const CornerRadii&) const = default;
};

// What texture an image shows; the id is opaque to the UI and resolved by whoever draws (0 means none).
struct ImageContent {
    std::uint64_t texture = 0;
    Color tint{1, 1, 1, 1};
    bool operator==(const ImageContent&) const = default;
};

struct Visuals {
    Color background{};
    Color border_color{};
    CornerRadii radius{};
    std::optional<ImageContent> image{};
    bool operator==(const Visuals&) const = default;
};

enum class Interaction : std::uint8_t { None, Hovered, Pressed };

struct NodeId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;

    bool valid() const { return index != UINT32_MAX; }
    bool operator==(const NodeId&) const = default;
};

// Results of the last layout, in logical pixels, snapped to physical pixels.
struct LayoutResult {
    glm::vec2 position{0.0f};      // top-left of the border box, in window coordinates
    glm::vec2 size{0.0f};          // border box
    glm::vec2 visible_size{0.0f};  // the box inside border and padding through which content is seen
    glm::vec2 content_size{0.0f};  // extent of the in-flow children, measured from the content box origin
    Rect clip;                     // intersection of the clipping ancestors (the window when there are none)
    bool displayed = false;        // false for display:none nodes, their descendants and nodes never laid out
};

// The border box as its clipping ancestors let it be seen.
Rect visible_rect(const LayoutResult& result);

// Cached inputs and outputs of one layout computation, so unchanged subtrees are not laid out twice.
struct LayoutCache {
    bool valid = false;
    std::uint32_t pass = 0;  // entries of the current pass are valid even for dirty nodes
    glm::vec2 known{0.0f};
    glm::vec2 parent{0.0f};
    float available = 0.0f;
    bool definite_height = false;
    glm::vec2 size{0.0f};
};

// What laying out a node and its parent read of the style, kept in the node's first cache lines. The
// lengths are pixels (NaN for auto) and valid only while the style has no percentages.
struct FixedLengths {
    glm::vec2 size{std::numeric_limits<float>::quiet_NaN()};
    glm::vec2 min{std::numeric_limits<float>::quiet_NaN()};
    glm::vec2 max{std::numeric_limits<float>::quiet_NaN()};
    glm::vec4 margin{0.0f};  // left, top, right, bottom
    glm::vec4 padding{0.0f};
    glm::vec4 border{0.0f};
    float grow = 0.0f;
    Display display = Display::Flex;
    PositionType position_type = PositionType::Relative;
    AlignSelf align_self = AlignSelf::Auto;
    Overflow overflow = Overflow::Visible;
};

// Fields the layout reads come first and together; what only drawing and hit-testing read comes last.
struct alignas(64) UiNode {
    std::uint32_t generation = 0;
    bool alive = false;
    bool dirty = true;
    bool percent_style = false;      // whether a length of the style other than an inset is a percentage
    std::uint8_t next_measured = 0;  // round-robin slot of `measured`
    bool has_text = false;           // `text` is set; kept here so layout need not read it
    FixedLengths fixed;

    Style style;
    NodeId parent;
    std::vector<NodeId> children;
    float scroll_y = 0.0f;

    // --- layout bookkeeping ---
    LayoutCache laid_out;
    std::array<LayoutCache, 2> measured;
    glm::vec2 offset{0.0f};  // border-box origin relative to the parent's border-box origin, before scrolling
    glm::vec2 size{0.0f};
    glm::vec2 content_size{0.0f};
    glm::vec2 border_start{0.0f}, border_end{0.0f};  // resolved border widths
    glm::vec2 frame{0.0f};                           // border plus padding, both sides summed
    glm::vec2 content_start{0.0f};                   // border plus padding on the left and top
    LayoutResult result;

    std::optional<TextContent> text;
    ShapedText shaped;  // the text's glyphs, made by the first measurement after the text changed
    Visuals visuals;
    std::optional<int> z_index;    // a global z-order: the node leaves its parent's stacking
    bool interactive = false;      // carries an interaction state (hovered/pressed)
    bool pointer_ignored = false;  // neither hovers nor blocks, together with its descendants
    Interaction interaction = Interaction::None;
};

// The paint order of the last layout (see draw_order.h).
struct DrawOrderCache {
    std::vector<NodeId> nodes;
    std::uint32_t layout_pass = 0;
    bool valid = false;
};

struct UiTree {
    std::vector<UiNode> nodes;
    std::vector<std::uint32_t> free_slots;
    std::vector<NodeId> roots;  // in spawn order
    glm::vec2 viewport{0.0f};
    float scale_factor = 0.0f;
    std::uint32_t layout_pass = 0;
    std::uint64_t paint_revision = 1;  // grows with every change that alters what is painted
    bool structure_changed = true;
    DrawOrderCache draw_order;
};

NodeId add_node(UiTree& tree, NodeId parent = {});
// Removes the node with all its descendants.
void remove_node(UiTree& tree, NodeId id);
bool contains(const UiTree& tree, NodeId id);
// Moves a node under a new parent (none makes it a root), placed at the end of the new parent's children.
void set_parent(UiTree& tree, NodeId id, NodeId parent);
// Reorders a node's children; the list must hold exactly its current children.
void set_children(UiTree& tree, NodeId id, const std::vector<NodeId>& children);

UiNode& node(UiTree& tree, NodeId id);
const UiNode& node(const UiTree& tree, NodeId id);

void set_style(UiTree& tree, NodeId id, const Style& style);
void set_text(UiTree& tree, NodeId id, std::optional<TextContent> text);
void set_visuals(UiTree& tree, NodeId id, const Visuals& visuals);
void set_z_index(UiTree& tree, NodeId id, std::optional<int> z_index);
void set_scroll_y(UiTree& tree, NodeId id, float scroll_y);

void mark_dirty(UiTree& tree, NodeId id);
// Forgets every cached layout result, for changes the tree cannot see (the font, the scale factor).
void invalidate_layout(UiTree& tree);

}  // namespace engine::ui
