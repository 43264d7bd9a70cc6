/*
 * Shows the display options, changes them on button presses, saves them and applies window mode
 * and vsync to the window. Setup and refresh build their captions with the same helpers, so the
 * two read alike. update_settings edits Options, and update_settings_labels, chained after it,
 * notices the change and rewrites the texts. The frame limit is stepped, clamped and saved here,
 * but apply_to_window does not use it.
 */
#include "ui/screens/settings.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/widget_kit.h"

namespace client {

using namespace engine::ui;

namespace {

std::string_view on_off(bool on) {
    return on ? "On" : "Off";
}

// The two settings are tried independently: a refused window mode is logged and vsync is still
// attempted. Options keep the requested values either way.
void apply_to_window(engine::Window& window, const Options& options) {
    std::string error;
    const auto mode =
        options.fullscreen ? engine::WindowMode::BorderlessFullscreen : engine::WindowMode::Windowed;
    if (!engine::set_window_mode(window, mode, error))
        engine::log::warn("client::screens", "window mode not applied: {}", error);
    const auto present = options.vsync ? engine::PresentMode::AutoVsync : engine::PresentMode::AutoNoVsync;
    if (!engine::set_present_mode(window, present, error))
        engine::log::warn("client::screens", "vsync not applied: {}", error);
}

}  // namespace

uint32_t frame_limit_down(uint32_t limit) {
    // The guard keeps the unsigned subtraction from wrapping to a huge number. With a step of 10
    // and a minimum of 30, for example, 35 gives 25 and is raised to 30, and 5 gives 0 and is
    // raised to 30 too.
    return std::max(limit > FRAME_LIMIT_STEP ? limit - FRAME_LIMIT_STEP : 0u, MIN_FRAME_LIMIT);
}

uint32_t frame_limit_up(uint32_t limit) {
    // Compares before adding, so a very large stored limit cannot overflow. With a step of 10 and
    // a maximum of 240, for example, 230 goes to 240 by addition, while 235 or 5000 goes straight
    // to 240.
    return limit > MAX_FRAME_LIMIT - FRAME_LIMIT_STEP ? MAX_FRAME_LIMIT : limit + FRAME_LIMIT_STEP;
}

std::string fullscreen_caption(bool on) {
    return fmt::format("Fullscreen: {}", on_off(on));
}

std::string vsync_caption(bool on) {
    return fmt::format("VSync: {}", on_off(on));
}

std::string frame_limit_caption(uint32_t limit) {
    return fmt::format("Frame Limit: {}", limit);
}

void setup_settings(engine::Commands& commands, engine::Res<Options> options) {
    engine::EntityCommands root = spawn_screen_root(commands);
    spawn_title(root, "Settings", 48.0f);
    spawn_action_button(root, fullscreen_caption(options->fullscreen), MenuAction::ToggleFullscreen);
    spawn_action_button(root, vsync_caption(options->vsync), MenuAction::ToggleVsync);
    engine::EntityCommands row = root.spawn_child(
        Node{.flex_direction = FlexDirection::Row, .align_items = AlignItems::Center, .column_gap = px(10)});
    spawn_sized_menu_button(row, "-", MenuAction::FrameLimitDown, px(48), px(48), 0.0f, 22.0f);
    // This caption stands between the two buttons and belongs to neither, so it has its own marker
    // for the refresh to find it by.
    row.spawn_child(
        Node{},
        Text{.text = frame_limit_caption(options->frame_limit), .font_size = 20.0f, .color = theme::text()},
        SettingsValuesText{});
    spawn_sized_menu_button(row, "+", MenuAction::FrameLimitUp, px(48), px(48), 0.0f, 22.0f);
    spawn_action_button(root, "Back", MenuAction::Back);
    spawn_notice(root);
}

void update_settings(MenuActionQuery buttons, engine::Res<SettingsReturn> settings_return,
                     engine::ResMut<Options> options, engine::ResMut<engine::NextState<AppState>> next,
                     std::optional<engine::ResMut<engine::Window>> window) {
    // Collects all presses of one pass into a single save and a single window update.
    bool changed = false;
    for (MenuAction action : actions(buttons)) {
        switch (action) {
            case MenuAction::Back:
                // Whoever opens this screen has to set this state first, as the intro screen does.
                next->set(settings_return->state);
                break;
            case MenuAction::ToggleFullscreen:
                options->fullscreen = !options->fullscreen;
                changed = true;
                break;
            case MenuAction::ToggleVsync:
                options->vsync = !options->vsync;
                changed = true;
                break;
            case MenuAction::FrameLimitDown:
                options->frame_limit = frame_limit_down(options->frame_limit);
                changed = true;
                break;
            case MenuAction::FrameLimitUp:
                options->frame_limit = frame_limit_up(options->frame_limit);
                changed = true;
                break;
            default:
                break;
        }
    }
    // Back alone ends here; options were already saved when they changed, so leaving has nothing
    // to write.
    if (!changed) return;
    options->save();
    // The window may be absent; the choice has been saved by then and is just not applied.
    if (window) apply_to_window(**window, options.get());
}

void update_settings_labels(
    engine::Res<Options> options,
    engine::Query<const MenuAction&, const engine::Children&, engine::With<MenuButton>> buttons,
    engine::Query<Text&, engine::Without<NoticeText>> captions,
    engine::Query<Text&, engine::With<SettingsValuesText>> values) {
    // Setup already wrote captions from the current options, so there is work just after a change.
    if (!options.is_changed()) return;
    for (const auto& [action, children] : buttons) {
        std::string caption;
        if (action == MenuAction::ToggleFullscreen) {
            caption = fullscreen_caption(options->fullscreen);
        } else if (action == MenuAction::ToggleVsync) {
            caption = vsync_caption(options->vsync);
        } else {
            continue;
        }
        // The caption is a child entity of the button, not part of it. Children that the captions
        // query does not match give null and are skipped.
        for (engine::Entity child : children)
            if (Text* text = captions.get(child)) text->text = caption;
    }
    for (Text& text : values) text.text = frame_limit_caption(options->frame_limit);
}

}  // namespace client
