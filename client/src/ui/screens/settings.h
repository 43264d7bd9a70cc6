/*
 * Declares the settings screen: the frame limit's range, the caption texts, and the systems that
 * build the screen, react to its buttons and refresh its labels. The options resource is what ties
 * them together: setup_settings and update_settings_labels take it read-only, while
 * update_settings takes it writable.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/app.h"
#include "engine/ecs/hierarchy.h"
#include "engine/ui/components.h"
#include "engine/window/window.h"
#include "state/app_state.h"
#include "state/options.h"
#include "ui/widgets/menu_action.h"
#include "ui/widgets/notice.h"

namespace client {

// Marks the frame-limit text.
struct SettingsValuesText {};

// The range is a whole number of steps: 33 steps of 10 lead from 30 to exactly 360. Keep that true
// when changing any of the three values.
inline constexpr uint32_t MIN_FRAME_LIMIT = 30;
inline constexpr uint32_t MAX_FRAME_LIMIT = 360;
inline constexpr uint32_t FRAME_LIMIT_STEP = 10;

uint32_t frame_limit_down(uint32_t limit);
uint32_t frame_limit_up(uint32_t limit);
std::string fullscreen_caption(bool on);
std::string vsync_caption(bool on);
std::string frame_limit_caption(uint32_t limit);

void setup_settings(engine::Commands& commands, engine::Res<Options> options);

// Each change is saved at once and applied to the window (the frame limiter reads the limit itself).
void update_settings(MenuActionQuery buttons, engine::Res<SettingsReturn> settings_return,
                     engine::ResMut<Options> options, engine::ResMut<engine::NextState<AppState>> next,
                     std::optional<engine::ResMut<engine::Window>> window);

// A button's caption is text on a child node, so the buttons query brings Children along with the
// action.
void update_settings_labels(
    engine::Res<Options> options,
    engine::Query<const MenuAction&, const engine::Children&, engine::With<MenuButton>> buttons,
    engine::Query<engine::ui::Text&, engine::Without<NoticeText>> captions,
    engine::Query<engine::ui::Text&, engine::With<SettingsValuesText>> values);

}  // namespace client
