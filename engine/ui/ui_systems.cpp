/*
 * Moves data between the world and the retained UI tree each frame. The layout system feeds window
 * size and font into the layout and copies the results to components; the interaction system feeds
 * in cursor and buttons and copies the states back; the draw system turns the tree into draw data.
 * All three share UiContext, and its entity-to-node map must hold live ids only, because node()
 * asserts on others.
 */
#include "engine/ui/ui_systems.h"

#include "engine/input/input_events.h"
#include "engine/ui/components.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/layout.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_context.h"
#include "engine/window/window.h"

namespace engine::ui {
namespace {

// Writes through get_mut (which marks the component changed) only when the value differs.
template <class T>
void write_if_changed(World& world, Entity e, const T& value) {
    const T* current = world.get<T>(e);
    if (!current) {
        world.insert(e, value);
    } else if (!(*current == value)) {
        if (T* target = world.get_mut<T>(e)) *target = value;
    }
}

}  // namespace

void ui_layout_system(World& world) {
    UiContext& ui = world.resource_mut<UiContext>();
    if (const Window* window = world.get_resource<Window>(); window && window->handle) {
        ui.scale_factor = scale_factor(*window);
        // Layout works in logical pixels: a 1920x1080 drawable at scale 1.5 gives a 1280x720
        // viewport. Without an open window the previous values stay in use.
        ui.viewport = glm::vec2(physical_size(*window)) / ui.scale_factor;
    }
    Font* font = ui.font.get();
    LayoutContext context{ui.viewport, ui.scale_factor, {}};
    if (font) context.measure_text = font_measurer(*font, ui.scale_factor);
    // A false result skips the copy below, so the components keep their earlier values.
    if (!compute_layout(ui.tree, context)) return;
    for (const auto& [e, id] : ui.node_of) {
        const LayoutResult& r = node(ui.tree, id).result;
        write_if_changed(world, e, ComputedNode{r.position, r.size, r.content_size, r.visible_size});
    }
}

void ui_interaction_system(World& world) {
    UiContext& ui = world.resource_mut<UiContext>();
    PointerInput input;
    // With the cursor outside the window, input.cursor keeps its default value.
    if (const CursorState* cursor = world.get_resource<CursorState>(); cursor && cursor->inside)
        input.cursor = cursor->logical;
    if (const auto* buttons = world.get_resource<ButtonInput<MouseButton>>()) {
        input.left_pressed = buttons->just_pressed(MouseButton::Left);
        input.left_released = buttons->just_released(MouseButton::Left);
        input.left_held = buttons->pressed(MouseButton::Left);
    }
    // Must precede the loop, which copies each node's interaction state out to its entity.
    update_interaction(ui.tree, draw_order(ui.tree), input, ui.latch);
    for (const auto& [e, id] : ui.node_of) {
        const UiNode& n = node(ui.tree, id);
        if (n.interactive) {
            // Unlike write_if_changed, this does not insert the component: an entity without
            // Interaction is left alone.
            if (const Interaction* state = world.get<Interaction>(e); state && *state != n.interaction) {
                if (Interaction* target = world.get_mut<Interaction>(e)) *target = n.interaction;
            }
        }
        if (world.has<RelativeCursorPosition>(e)) {
            write_if_changed(world, e,
                             RelativeCursorPosition{relative_cursor(n.result, input.cursor),
                                                    cursor_over(n.result, input.cursor)});
        }
    }
}

void ui_draw_system(World& world) {
    UiContext& ui = world.resource_mut<UiContext>();
    if (ui.draw.paint_revision == ui.tree.paint_revision) return;  // nothing painted has changed
    build_draw_data(ui.tree, ui.font.get(), ui.draw);
}

}  // namespace engine::ui
