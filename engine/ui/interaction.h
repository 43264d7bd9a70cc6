#pragma once
// Pointer interaction over the laid-out tree. The topmost interactive node under the cursor (walking the
// draw order from the top, on rectangles clipped by their ancestors) and its interactive ancestors are
// hovered; pointer-ignored nodes and their descendants neither hover nor block. Only the left button
// presses: the nodes hovered at the press stay pressed while it is held, even off them; the release frame
// already shows the release; a press and release within one frame still give one frame of pressed.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/tree.h"

namespace engine::ui {

struct PointerInput {
    std::optional<glm::vec2> cursor;  // logical pixels; none without a cursor or outside the window
    bool left_pressed = false;        // went down this frame
    bool left_released = false;       // went up this frame
    bool left_held = false;           // down at the end of this frame
};

// Carried from frame to frame.
struct PointerLatch {
    std::vector<NodeId> pressed;
    bool release_pending = false;  // a press and release came in one frame; resolve it next frame
};

struct InteractionChange {
    NodeId node;
    Interaction state;
};

// The topmost interactive node under the cursor that pointer-ignoring does not exclude.
std::optional<NodeId> hit_test(const UiTree& tree, const std::vector<NodeId>& order, glm::vec2 cursor);

// Updates every interactive node's state; returns the nodes whose state changed this frame.
std::vector<InteractionChange> update_interaction(UiTree& tree, const std::vector<NodeId>& order,
                                                  const PointerInput& input, PointerLatch& latch);

// Whether the cursor lies on the node's rectangle as clipped by its ancestors.
bool cursor_over(const LayoutResult& result, std::optional<glm::vec2> cursor);
// The cursor relative to the node: (0, 0) at its top-left corner, (1, 1) at its bottom-right corner.
std::optional<glm::vec2> relative_cursor(const LayoutResult& result, std::optional<glm::vec2> cursor);

}  // namespace engine::ui
