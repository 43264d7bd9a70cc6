/*
 * Puts the cursor and the game camera's projection into one space, both scaled by the UI context's
 * viewport.
 */
#include "world/screen_view.h"

namespace client {

std::optional<glm::vec2> cursor_in_window(const engine::CursorState& cursor,
                                          const engine::ui::UiContext& ui) {
    // Negated so that a NaN scale is refused too, before it divides below.
    if (!cursor.physical || !(ui.scale_factor > 0.0f)) return std::nullopt;
    const glm::vec2 at = *cursor.physical;
    // A viewport 1280 wide at scale 1.5 spans 1920 physical pixels, so x = 1919 is inside and 1920
    // is not.
    const glm::vec2 size = ui.viewport * ui.scale_factor;
    if (!(at.x >= 0.0f && at.x < size.x && at.y >= 0.0f && at.y < size.y)) return std::nullopt;
    return at / ui.scale_factor;
}

std::optional<engine::ViewportCamera> game_view(const GameCameras& cameras, const engine::ui::UiContext& ui) {
    const auto camera = cameras.get_single();
    if (!camera) return std::nullopt;
    const auto& [lens, at] = *camera;
    return engine::perspective_viewport_camera(at.matrix, lens.projection, ui.viewport);
}

}  // namespace client
