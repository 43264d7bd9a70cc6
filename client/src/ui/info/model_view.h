#pragma once
// The mouse on the Models tab: a left drag from the view orbits and raises the camera, a right drag over
// the view pans it, the wheel zooms over the view and scrolls over the list.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/app/app.h"
#include "engine/input/button_input.h"
#include "engine/input/input_events.h"
#include "engine/ui/components.h"
#include "ui/info/info_components.h"
#include "ui/info/info_state.h"
#include "ui/info/model_browser.h"

namespace client {

inline constexpr float MODEL_MIN_DIST = 0.6f;
inline constexpr float MODEL_MAX_DIST = 30.0f;

// What the view and the list see of the pointer this frame.
struct ModelPointer {
    std::optional<glm::vec2> cursor;  // logical pixels, none outside the window
    bool left_held = false;
    bool right_held = false;
    bool view_pressed = false;
    bool over_view = false;
};

// One frame of the two drags; the browser's drag fields carry them from frame to frame.
void drag_model_view(ModelBrowser& browser, const ModelPointer& pointer);

// The camera distance after one wheel step of amount `w` over the view.
float zoomed_distance(float distance, float w);

// The list's scroll offset after one wheel step, within its content.
float scrolled_offset(float offset, float w, float content_height, float visible_height);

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
    engine::ResMut<ModelBrowser> browser);

}  // namespace client
