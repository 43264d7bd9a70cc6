/*
 * Turns laid-out rectangles and one frame of pointer input into interaction states on the tree's
 * nodes. The hit test picks one node, its parent chain gives the hovered set, and a press copies
 * that set into the latch, which the caller passes back in on the next frame. Layout has to run
 * first, since the tests read the rectangles it stored in the nodes.
 */
#include "engine/ui/interaction.h"

#include <algorithm>

namespace engine::ui {
namespace {

bool ignored(const UiTree& tree, NodeId id) {
    for (; id.valid(); id = tree.nodes[id.index].parent) {
        if (tree.nodes[id.index].pointer_ignored) return true;
    }
    return false;
}

bool contains_id(const std::vector<NodeId>& ids, NodeId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool cursor_over(const LayoutResult& result, std::optional<glm::vec2> cursor) {
    return cursor && result.displayed && visible_rect(result).contains(*cursor);
}

// Uses the unclipped rectangle, so values may leave 0 to 1: cursor x 350 with a node at 100 of
// width 200 gives 1.25. The size check prevents division by zero.
std::optional<glm::vec2> relative_cursor(const LayoutResult& result, std::optional<glm::vec2> cursor) {
    if (!cursor || !result.displayed || result.size.x <= 0.0f || result.size.y <= 0.0f) return std::nullopt;
    return (*cursor - result.position) / result.size;
}

std::optional<NodeId> hit_test(const UiTree& tree, const std::vector<NodeId>& order, glm::vec2 cursor) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const UiNode& n = tree.nodes[it->index];
        if (!n.interactive || !cursor_over(n.result, cursor)) continue;
        // Skipping rather than stopping lets a node drawn beneath an ignored one still be hit.
        if (ignored(tree, *it)) continue;
        return *it;
    }
    return std::nullopt;
}

std::vector<InteractionChange> update_interaction(UiTree& tree, const std::vector<NodeId>& order,
                                                  const PointerInput& input, PointerLatch& latch) {
    // 1. Hovered: the hit node and its interactive ancestors.
    std::vector<NodeId> hovered;
    if (input.cursor) {
        if (std::optional<NodeId> hit = hit_test(tree, order, *input.cursor)) {
            // Ancestors are not tested against the cursor, so one is hovered even where the hit
            // child overflows it.
            for (NodeId id = *hit; id.valid(); id = tree.nodes[id.index].parent) {
                if (tree.nodes[id.index].interactive) hovered.push_back(id);
            }
        }
    }

    // 2. The press latch. A release seen without a press in the same frame ends the press now; a press
    //    that was already released again shows pressed for this one frame and ends on the next.
    if (latch.release_pending) {
        latch.pressed.clear();
        latch.release_pending = false;
    }
    if (input.left_released && !input.left_pressed) latch.pressed.clear();
    if (input.left_pressed) {
        latch.pressed = hovered;
        // A release followed by a new press in one frame leaves the button held, so nothing is
        // pending then.
        latch.release_pending = !input.left_held;
    }
    std::erase_if(latch.pressed, [&](NodeId id) { return !contains(tree, id); });

    // 3. States, reporting only real changes.
    std::vector<InteractionChange> changes;
    for (std::uint32_t index = 0; index < tree.nodes.size(); ++index) {
        UiNode& n = tree.nodes[index];
        if (!n.alive || !n.interactive) continue;
        const NodeId id{index, n.generation};
        Interaction state = Interaction::None;
        // Checked before hover, so a node in both sets reports pressed.
        if (contains_id(latch.pressed, id)) {
            state = Interaction::Pressed;
        } else if (contains_id(hovered, id)) {
            state = Interaction::Hovered;
        }
        if (state != n.interaction) {
            n.interaction = state;
            changes.push_back({id, state});
        }
    }
    return changes;
}

}  // namespace engine::ui
