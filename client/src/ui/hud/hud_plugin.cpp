#include "ui/hud/hud_plugin.h"

#include "dispatch/dispatch_net.h"
#include "state/app_state.h"
#include "ui/hud/action_bar.h"
#include "ui/hud/admin_visibility.h"
#include "ui/hud/chat_input.h"
#include "ui/hud/chat_lines.h"
#include "ui/hud/chat_log.h"
#include "ui/hud/chat_scroll.h"
#include "ui/hud/demolish_dialog.h"
#include "ui/hud/drag_drop.h"
#include "ui/hud/field_capture.h"
#include "ui/hud/fps_mode.h"
#include "ui/hud/fps_overlay.h"
#include "ui/hud/gather_bar.h"
#include "ui/hud/held_item.h"
#include "ui/hud/house_panel.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_input.h"
#include "ui/hud/hud_setup.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/name_labels.h"
#include "ui/hud/paperdoll.h"
#include "ui/hud/pause_menu.h"
#include "ui/hud/plates.h"
#include "ui/hud/pw_change.h"
#include "ui/hud/right_click.h"
#include "ui/hud/tooltips.h"
#include "ui/hud/ui_hover.h"
#include "ui/hud/vendor_ui.h"
#include "ui/hud/vendor_window.h"
#include "ui/hud/window_frame.h"
#include "ui/hud/window_manager.h"
#include "ui/hud/world_labels.h"
#include "ui/tools/admin_state.h"
#include "ui/tools/admin_window.h"
#include "ui/tools/tune_buttons.h"
#include "ui/tools/tune_window.h"
#include "ui/widgets/text_field.h"
#include "world/keyboard_captured.h"
#include "world/pick_result.h"

namespace client {

namespace {

template <auto System>
engine::SystemConfigs in_game() {
    return engine::system<System>().run_if(engine::in_state(AppState::Game));
}

}  // namespace

void hud_plugin(engine::App& app) {
    app.init_resource<HudFlags>();
    app.init_resource<UiHovered>();
    app.init_resource<VendorUi>();
    app.init_resource<Dragging>();
    app.init_resource<WindowPositions>();
    app.init_resource<HeldItem>();
    app.init_resource<ChatLog>();
    app.init_resource<ChatExtras>();
    app.init_resource<ChatPinned>();
    app.init_resource<WorldLabels>();
    app.init_resource<FpsMode>();
    app.init_resource<VendorShop>();
    app.init_resource<CorpseLootState>();
    app.init_resource<HouseChestState>();
    app.init_resource<SelectedHouse>();
    app.init_resource<AdminState>();
    app.init_resource<TuneState>();
    app.init_resource<PaperdollStage>();
    // World resources the HUD reads and writes; whichever plug-in comes first creates them.
    app.init_resource<KeyboardCaptured>();
    app.init_resource<PickResult>();

    app.add_systems(engine::on_enter(AppState::Game), engine::system<setup_hud>());
    app.add_systems(engine::on_exit(AppState::Game), engine::system<teardown_hud>());

    app.add_systems(engine::Schedule::Update, in_game<apply_icon_paths>(), in_game<ui_hover_system>(),
                    in_game<hud_input_system>(), in_game<gather_bar_system>(),
                    in_game<actionbar_icon_system>(), in_game<actionbar_click_system>(),
                    in_game<update_player_plate>(), in_game<update_target_plate>(),
                    in_game<window_drag_system>(), in_game<window_close_system>());
    // The item windows.
    app.add_systems(engine::Schedule::Update, in_game<ensure_windows>(), in_game<slot_click_system>(),
                    in_game<held_drop_system>(), in_game<mouse_click_system>(), in_game<vendor_tab_system>(),
                    in_game<tooltip_system>(), in_game<held_item_follow>(), in_game<held_item_visual>());
    app.add_systems(engine::Schedule::Update, in_game<paperdoll_stage_system>(),
                    in_game<paperdoll_equip_system>(), in_game<paperdoll_image_system>(),
                    in_game<paperdoll_drag_system>());
    // The keyboard's owner is settled before the hot keys are read, so a field focused this frame already
    // keeps its keys from them.
    app.add_systems(engine::Schedule::Update, in_game<admin_visibility_system>(),
                    in_game<game_field_capture>().after(text_field_system).before(hud_input_system));

    // The chat input comes after the hot keys: the Escape that closes it finds the keyboard still
    // captured there, so it does not also close a window or open the pause menu. The log's lines come
    // after the dispatcher, so a line that arrives this frame is laid out this frame.
    app.add_systems(engine::Schedule::Update, in_game<chat_input_system>().after(hud_input_system),
                    in_game<update_chat_log>().after(dispatch_net), in_game<chat_scroll_system>(),
                    in_game<chat_scrollbar_system>(), in_game<update_world_labels>(), in_game<fps_overlay>(),
                    in_game<ensure_pause_menu>(), in_game<pause_menu_system>());
    // The password overlay also runs on the character list, where it is opened.
    const auto game_or_characters = engine::in_any_state(AppState::Game, AppState::Characters);
    app.add_systems(engine::Schedule::Update, engine::system<ensure_pw_change>().run_if(game_or_characters),
                    engine::system<pw_change_system>().run_if(game_or_characters));
    // The developer tools.
    app.add_systems(engine::Schedule::Update, in_game<tuning_window_system>(), in_game<held_labels_system>(),
                    in_game<worn_labels_system>(), in_game<tuning_button_system>(),
                    in_game<admin_window_system>(), in_game<admin_button_system>(),
                    in_game<grip_labels_system>());
    app.add_systems(engine::Schedule::Update, in_game<ensure_house_panel>(), in_game<house_panel_system>(),
                    in_game<ensure_demolish_confirm>(), in_game<demolish_confirm_system>());
}

}  // namespace client
