#pragma once
// UI nodes as entities: an entity with a `Node` is a UI node; its parent in the entity hierarchy is its
// parent in the UI tree when that parent is a node too, else it is a root laid out in the window. The
// other components are optional and describe looks and behaviour; `ComputedNode`, `Interaction` and
// `RelativeCursorPosition` are written by the UI's systems.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/asset_data/handle.h"
#include "engine/asset_data/image.h"
#include "engine/ui/tree.h"

namespace engine::ui {

using Node = Style;        // layout style of the node
using Text = TextContent;  // a text node: its characters, size, colour and shadow

struct BackgroundColor {
    Color color;
};

struct BorderColor {
    Color color;  // one colour for all four sides
};

struct BorderRadius {
    CornerRadii radii;
};

// An image stretched over the node's content box, tinted. An invalid handle draws nothing.
struct UiImage {
    Handle<Image> image;
    Color color{1, 1, 1, 1};
};

// Takes the node out of its parent's painting order: layers paint by this value (roots count as 0).
struct GlobalZIndex {
    int value = 0;
};

// Marker: the node and its descendants neither hover nor block the pointer.
struct PointerIgnored {};

// Vertical scroll offset of a node with Overflow::Scroll, in logical pixels. The layout applies it
// clamped to 0 .. content height - visible height.
struct ScrollPosition {
    float y = 0.0f;
};

// Results of the last layout, logical pixels.
struct ComputedNode {
    glm::vec2 position{0.0f};      // top-left corner in the window
    glm::vec2 size{0.0f};          // border box
    glm::vec2 content_size{0.0f};  // extent of the children
    glm::vec2 visible_size{0.0f};  // inside border and padding
    bool operator==(const ComputedNode&) const = default;
};

// Where the cursor is on the node: (0, 0) top-left, (1, 1) bottom-right; none without a cursor.
struct RelativeCursorPosition {
    std::optional<glm::vec2> normalized;
    bool over = false;  // the cursor lies on the node's visible (clipped) rectangle
    bool mouse_over() const { return over; }
    bool operator==(const RelativeCursorPosition&) const = default;
};

// `Interaction` (tree.h) is itself the component of a node's pointer state; nodes without it are not
// interactive.

}  // namespace engine::ui
