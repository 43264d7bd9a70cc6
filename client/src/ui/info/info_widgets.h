#pragma once
// The small buttons of the game-info screen's content.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/app/app.h"
#include "engine/asset_data/handle.h"
#include "engine/asset_data/image.h"
#include "ui/info/info_stage_state.h"

namespace client {

inline constexpr float INFO_TURN_STEP = 0.7853982f;  // a quarter of a half turn

// A round 30 x 30 button that turns the view by `angle` per press.
void spawn_rotate_button(engine::EntityCommands& parent, float angle, std::string_view caption);

// A transform row's "-" or "+" button adding `step` to the value of `axis`.
void spawn_model_nudge_button(engine::EntityCommands& parent, uint8_t axis, float step, std::string_view caption);

// A copy button of the given kind with the copy icon before its caption.
void spawn_model_copy_button(engine::EntityCommands& parent, uint8_t kind, std::string_view caption);

// The image the stage renders into, or the default (empty) image while there is none.
engine::Handle<engine::Image> stage_image(const InfoStage& stage);

// The "< view >" row with a 240 x 240 view of the stage; gives the view node.
engine::EntityCommands spawn_view_row(engine::EntityCommands& parent, const InfoStage& stage);

}  // namespace client
