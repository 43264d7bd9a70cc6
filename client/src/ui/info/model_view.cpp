/*
 * Turns the mouse on the Models tab into camera yaw, pan and distance and into list scrolling.
 * Each frame the system gathers the pointer into one ModelPointer, runs the drags and wheel steps
 * on a scratch copy of the browser's view fields, and writes them back if one differs. The drag
 * fields hold the cursor position of the frame before, so a drag applies just the movement since
 * then.
 */
#include "ui/info/model_view.h"

#include <algorithm>

#include "ui/info/info_tables.h"

namespace client {

namespace {

constexpr float YAW_PER_PIXEL = 0.02f;
constexpr float PAN_PER_PIXEL = 0.005f;
constexpr float DIST_PER_NOTCH = 0.3f;
constexpr float SCROLL_PER_NOTCH = 36.0f;
constexpr float PAN_X_LIMIT = 8.0f;
constexpr float PAN_Y_MIN = -4.0f;
constexpr float PAN_Y_MAX = 8.0f;

float clamp_pan_y(float y) {
    return std::clamp(y, PAN_Y_MIN, PAN_Y_MAX);
}

}  // namespace

void drag_model_view(ModelBrowser& browser, const ModelPointer& pointer) {
    // Left: orbit and raise, from a press on the view for as long as the button is held.
    if (pointer.left_held && (pointer.view_pressed || browser.left_drag)) {
        if (pointer.cursor && browser.left_drag) {
            // A drag's first frame has no earlier position and moves nothing. After that, a move
            // of 10 pixels right and 20 down adds 0.2 to the yaw and takes 0.1 off the pan height.
            const glm::vec2 d = *pointer.cursor - *browser.left_drag;
            browser.view_yaw += YAW_PER_PIXEL * d.x;
            browser.view_pan.y = clamp_pan_y(browser.view_pan.y - PAN_PER_PIXEL * d.y);
        }
        // A cursor outside the window empties the anchor, which ends the drag: moving back in with
        // the button held does not make the view jump.
        browser.left_drag = pointer.cursor;
    } else {
        browser.left_drag.reset();
    }
    // Right: pan, from the pointer over the view (the pointer state follows the left button only).
    if (pointer.right_held && (pointer.over_view || browser.right_drag)) {
        if (pointer.cursor && browser.right_drag) {
            const glm::vec2 d = *pointer.cursor - *browser.right_drag;
            browser.view_pan.x = std::clamp(browser.view_pan.x - PAN_PER_PIXEL * d.x, -PAN_X_LIMIT, PAN_X_LIMIT);
            // The vertical sign is the opposite of the left drag's, so with both buttons dragging
            // the two height changes cancel out, unless a limit cuts one short.
            browser.view_pan.y = clamp_pan_y(browser.view_pan.y + PAN_PER_PIXEL * d.y);
        }
        browser.right_drag = pointer.cursor;
    } else {
        browser.right_drag.reset();
    }
}

float zoomed_distance(float distance, float w) {
    // A positive `w` moves closer: from 1.0 with `w` = 2 the result would be 0.4 and is held at
    // 0.6.
    return std::clamp(distance - DIST_PER_NOTCH * w, MODEL_MIN_DIST, MODEL_MAX_DIST);
}

float scrolled_offset(float offset, float w, float content_height, float visible_height) {
    // Content shorter than the box gives a limit of 0, so it cannot scroll. With 800 of content in
    // a box of 560 the limit is 240, and a step of -1 from 230 stops there instead of at 266.
    const float limit = std::max(0.0f, content_height - visible_height);
    return std::min(std::max(offset - SCROLL_PER_NOTCH * w, 0.0f), limit);
}

void info_model_view(
    engine::Res<InfoState> state, engine::Res<engine::CursorState> cursor,
    engine::Res<engine::ButtonInput<engine::MouseButton>> mouse, engine::MessageReader<engine::MouseWheel> wheel,
    engine::Query<const engine::ui::Interaction&, const engine::ui::RelativeCursorPosition&,
                  engine::With<ModelViewImage>>
        views,
    engine::Query<engine::Entity, const engine::ui::RelativeCursorPosition&, const engine::ui::ComputedNode&,
                  const engine::ui::ScrollPosition&, engine::With<ModelListScroll>>
        lists,
    engine::Query<engine::ui::ScrollPosition&, engine::With<ModelListScroll>> scrollable,
    engine::ResMut<ModelBrowser> browser) {
    if (state->tab != INFO_TAB_MODELS) {
        // Turns made on another tab are dropped here; otherwise they would zoom or scroll as soon
        // as this tab opens.
        wheel.clear();
        return;
    }
    ModelPointer pointer;
    pointer.cursor = cursor->inside ? cursor->logical : std::nullopt;
    pointer.left_held = mouse->pressed(engine::MouseButton::Left);
    pointer.right_held = mouse->pressed(engine::MouseButton::Right);
    for (const auto& [interaction, relative] : views) {
        pointer.view_pressed |= interaction == engine::ui::Interaction::Pressed;
        pointer.over_view |= relative.mouse_over();
    }
    bool over_list = false;
    for (const auto& [e, relative, box, scroll] : lists) over_list |= relative.mouse_over();

    // The view fields alone are worked on, so the list is never copied.
    const ModelBrowser& now = browser.get();
    ModelBrowser moved;
    moved.left_drag = now.left_drag;
    moved.right_drag = now.right_drag;
    moved.view_yaw = now.view_yaw;
    moved.view_dist = now.view_dist;
    moved.view_pan = now.view_pan;
    drag_model_view(moved, pointer);
    for (const engine::MouseWheel& turn : wheel.read()) {
        // The view takes the wheel before the list does. Turns are applied one by one, each from
        // the distance the last one left, so the limits hold after every step.
        if (pointer.over_view) {
            moved.view_dist = zoomed_distance(moved.view_dist, turn.y);
        } else if (over_list) {
            for (const auto& [e, relative, box, scroll] : lists) {
                const float offset = scrolled_offset(scroll.y, turn.y, box.content_size.y, box.size.y);
                if (offset != scroll.y) scrollable.get(e)->y = offset;
            }
        }
    }
    // The labels of model_labels.h follow a changed browser, so an idle mouse has to leave before
    // anything is written to it.
    if (moved.left_drag == now.left_drag && moved.right_drag == now.right_drag &&
        moved.view_yaw == now.view_yaw && moved.view_pan == now.view_pan && moved.view_dist == now.view_dist)
        return;
    // Copied field by field: the rest of `moved` is default-built, and assigning it whole would
    // overwrite the model entries.
    browser->left_drag = moved.left_drag;
    browser->right_drag = moved.right_drag;
    browser->view_yaw = moved.view_yaw;
    browser->view_dist = moved.view_dist;
    browser->view_pan = moved.view_pan;
}

}  // namespace client
