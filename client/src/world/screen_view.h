#pragma once
// The window as the world's pointer input and the floating numbers see it: the cursor and the game
// camera's projection in the logical pixels the UI lays out in.
#include <optional>

#include <glm/vec2.hpp>

#include "engine/ecs/query.h"
#include "engine/input/input_events.h"
#include "engine/render/camera.h"
#include "engine/render/projection.h"
#include "engine/transform/transform.h"
#include "engine/ui/ui_context.h"
#include "world/game_camera.h"

namespace client {

using GameCameras =
    engine::Query<const engine::Camera&, const engine::GlobalTransform&, engine::With<GameCamera>>;

// The cursor in logical pixels; nothing without a cursor or with one outside the window (0 <= x < width and
// 0 <= y < height in physical pixels).
std::optional<glm::vec2> cursor_in_window(const engine::CursorState& cursor, const engine::ui::UiContext& ui);

// How the one game camera maps the world to the window, in logical pixels; nothing unless there is exactly
// one game camera.
std::optional<engine::ViewportCamera> game_view(const GameCameras& cameras, const engine::ui::UiContext& ui);

}  // namespace client
