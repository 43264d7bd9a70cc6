/*
 * Places the tooltip panel and the held item's icon at the cursor and decides what they show. Both
 * depend on the held stack: while there is one the tooltip is hidden and the icon shown, and
 * without one it is the reverse, given a source under the pointer. Nodes are read through const
 * queries and written through place(), which skips equal values. The icon's work is split between
 * two systems: one sets only its position, the other only its display and image, so neither undoes
 * the other.
 */
#include "ui/hud/tooltips.h"

#include "items/item_table.h"
#include "ui/widgets/item_icon.h"

namespace client {

using namespace engine::ui;

namespace {

// Pressed counts too, so a tooltip does not vanish while a button is held down on its source.
bool under_pointer(Interaction state) {
    return state == Interaction::Hovered || state == Interaction::Pressed;
}

// The logical cursor while it is inside the window.
std::optional<glm::vec2> cursor_inside(const engine::CursorState& cursor) {
    // Callers get no position when either condition fails, and the optional is read only after it
    // is known to hold a value.
    if (!cursor.inside || !cursor.logical) return std::nullopt;
    return *cursor.logical;
}

// Writes the node's place and display, only where they differ, so an unchanged node stays unchanged.
template <class Marker>
void place(engine::Query<Node&, engine::With<Marker>>& writable, engine::Entity e, const Node& now,
           std::optional<glm::vec2> at, Display display) {
    // Without a position only the display is compared and written, so a node can be hidden or
    // shown where it stands.
    const bool moved = at && (now.inset.left != px(at->x) || now.inset.top != px(at->y));
    if (!moved && now.display == display) return;
    Node* node = writable.get(e);
    if (at) {
        node->inset.left = px(at->x);
        node->inset.top = px(at->y);
    }
    node->display = display;
}

}  // namespace

std::optional<std::string> item_tooltip(const TooltipItem& source, bool detail) {
    const game::ItemDef* def = game::item_by_name(source.item);
    if (!def) return std::nullopt;
    std::string text = def->full_tooltip(detail);
    if (!source.extra.empty()) text += "\n" + source.extra;
    return text;
}

void tooltip_system(
    engine::Query<const Interaction&, const TooltipItem&> item_sources,
    engine::Query<const Interaction&, const TooltipText&, engine::Without<TooltipItem>> text_sources,
    engine::Res<HeldItem> held, engine::Res<engine::ButtonInput<engine::KeyCode>> keys,
    engine::Res<engine::CursorState> cursor,
    engine::Query<engine::Entity, const Node&, engine::With<TooltipRoot>> roots,
    engine::Query<Node&, engine::With<TooltipRoot>> writable_roots,
    engine::Query<engine::Entity, const Text&, engine::With<TooltipBox>> boxes,
    engine::Query<Text&, engine::With<TooltipBox>> writable_boxes) {
    const auto root = roots.get_single();
    if (!root) return;
    const auto& [root_entity, root_node] = *root;

    // The text of the first source under the pointer; none while something is held.
    std::optional<std::string> text;
    if (!held->stack) {
        bool found = false;
        for (const auto& [state, source] : item_sources) {
            if (!under_pointer(state)) continue;
            text = item_tooltip(source, keys->pressed(engine::KeyCode::Tab));
            // Set even when the item is unknown and gives no text: an item source under the
            // pointer still keeps the text sources below from being used.
            found = true;
            break;
        }
        for (const auto& [state, source] : text_sources) {
            if (found || !under_pointer(state)) continue;
            text = source.text;
            break;
        }
    }

    const std::optional<glm::vec2> at = cursor_inside(*cursor);
    if (!at || !text) {
        // Hiding passes no position, so the panel keeps its last place until it is shown again.
        place(writable_roots, root_entity, root_node, std::nullopt, Display::None);
        return;
    }
    // With the cursor at (100, 50) the panel's left is 114 and its top 64.
    place(writable_roots, root_entity, root_node, *at + glm::vec2(TOOLTIP_OFFSET), Display::Flex);
    if (const auto box = boxes.get_single()) {
        const auto& [box_entity, box_text] = *box;
        // The text is written only when it differs; it can be moved from because nothing reads it
        // afterwards.
        if (box_text.text != *text) writable_boxes.get(box_entity)->text = std::move(*text);
    }
}

void held_item_follow(engine::Res<engine::CursorState> cursor,
                      engine::Query<engine::Entity, const Node&, engine::With<HeldItemVisual>> icons,
                      engine::Query<Node&, engine::With<HeldItemVisual>> writable) {
    const std::optional<glm::vec2> at = cursor_inside(*cursor);
    if (!at) return;
    // Each icon's own display is passed back, so following the cursor never shows or hides it.
    for (const auto& [e, node] : icons)
        place(writable, e, node, *at + glm::vec2(HELD_ICON_OFFSET), node.display);
}

void held_item_visual(engine::Res<HeldItem> held, engine::ResMut<engine::AssetServer> server,
                      engine::Query<engine::Entity, const Node&, engine::With<HeldItemVisual>> icons,
                      engine::Query<Node&, engine::With<HeldItemVisual>> writable_nodes,
                      engine::Query<UiImage&, engine::With<HeldItemVisual>> writable_images,
                      engine::Local<std::optional<std::string>> shown) {
    const auto icon = icons.get_single();
    if (!icon) return;
    const auto& [e, node] = *icon;
    if (!held->stack) {
        place(writable_nodes, e, node, std::nullopt, Display::None);
        // Forgetting the name makes the next pick-up set the image again, even for the same item.
        shown->reset();
        return;
    }
    place(writable_nodes, e, node, std::nullopt, Display::Flex);
    if (*shown == held->stack->name) return;
    *shown = held->stack->name;
    // The name is already remembered at this point, so an item the table does not know is looked
    // up once while held, and the image stays as it was.
    if (const game::ItemDef* def = game::item_by_name(held->stack->name))
        *writable_images.get(e) = UiImage{server->load<engine::Image>(item_icon_path(def->icon))};
}

}  // namespace client
