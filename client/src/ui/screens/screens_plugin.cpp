/*
 * Wires the menu and game-info screens into the app: shared resources, a setup system on entering
 * a state, clean-up on leaving it, and updates gated by the current state. Screens hand over to
 * one another by setting NextState, which ends one screen's updates and triggers its exit systems
 * and the next one's setup. Order between systems is set with chain, after or before where one
 * depends on another's result.
 */
#include "ui/screens/screens_plugin.h"

#include "dispatch/dispatch_net.h"
#include "net/net_poll_system.h"
#include "state/app_state.h"
#include "ui/hud/pw_change.h"
#include "ui/info/info_screen.h"
#include "ui/info/info_stage.h"
#include "ui/info/model_buttons.h"
#include "ui/info/model_labels.h"
#include "ui/info/model_view.h"
#include "ui/screens/accounts.h"
#include "ui/screens/admin_accounts.h"
#include "ui/screens/char_preview.h"
#include "ui/screens/characters.h"
#include "ui/screens/create.h"
#include "ui/screens/intro.h"
#include "ui/screens/join.h"
#include "ui/screens/login.h"
#include "ui/screens/settings.h"
#include "ui/widgets/notice.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_kit.h"

namespace client {

using engine::in_state;
using engine::on_enter;
using engine::on_exit;
using engine::Schedule;

void screens_plugin(engine::App& app) {
    // These resources belong to the screens wired here. Session, Options and NetClient are used by
    // the same systems but are not created in this function, so they have to be provided
    // elsewhere.
    app.init_resource<AdminAccounts>();
    app.init_resource<CharPreviewStage>();
    app.init_resource<InfoState>();
    app.init_resource<InfoStage>();
    app.init_resource<ModelBrowser>();

    // A new screen needs a setup entry here, a place in the exit loop below and an update system
    // gated by its state.
    app.add_systems(on_enter(AppState::Intro), engine::system<setup_intro>());
    app.add_systems(on_enter(AppState::JoinServer), engine::system<setup_join_server>());
    app.add_systems(on_enter(AppState::Login), engine::system<setup_login>());
    app.add_systems(on_enter(AppState::Characters), engine::system<setup_characters>());
    app.add_systems(on_enter(AppState::CreateCharacter), engine::system<setup_create_character>());
    app.add_systems(on_enter(AppState::Settings), engine::system<setup_settings>());
    app.add_systems(on_enter(AppState::Accounts), engine::system<setup_accounts>());
    app.add_systems(on_enter(AppState::Info), engine::system<setup_info>());

    // This list has to match the states set up above. A state left out would not get despawn_menu
    // on exit, and its nodes would stay behind under the next screen.
    for (AppState screen :
         {AppState::Intro, AppState::JoinServer, AppState::Login, AppState::Characters,
          AppState::CreateCharacter, AppState::Settings, AppState::Info, AppState::Accounts})
        app.add_systems(on_exit(screen), engine::system<despawn_menu>());
    // Runs on the same exit as despawn_menu with no order set between them; it touches NetClient
    // and no menu nodes, so either order works.
    app.add_systems(on_exit(AppState::JoinServer), engine::system<cleanup_join_server>());
    app.add_systems(on_exit(AppState::Characters), engine::system<close_pw_overlay>(),
                    engine::system<cleanup_char_preview>());
    app.add_systems(on_exit(AppState::Info), engine::system<cleanup_info>());

    // These have no state condition, so they serve all the screens and also run while none of them
    // is active.
    app.add_systems(Schedule::Update, engine::system<text_field_system>(),
                    engine::system<button_hover_system>(), engine::system<update_notice>());
    app.add_systems(Schedule::Update, engine::system<update_intro>().run_if(in_state(AppState::Intro)));
    app.add_systems(Schedule::Update, engine::system<update_accounts>().run_if(in_state(AppState::Accounts)));
    app.add_systems(Schedule::Update, engine::system<update_info>().run_if(in_state(AppState::Info)),
                    engine::system<info_model_buttons>().run_if(in_state(AppState::Info)),
                    engine::system<info_model_labels>().run_if(in_state(AppState::Info)),
                    engine::system<info_model_view>().run_if(in_state(AppState::Info)),
                    engine::system<ensure_info_stage>().run_if(in_state(AppState::Info)));
    // Between the poll that records a failed attempt and the dispatcher, so this screen reports it as a
    // failed connection rather than a lost one.
    app.add_systems(Schedule::Update, engine::system<update_join_server>()
                                          .after(net_poll_system)
                                          .before(dispatch_net)
                                          .run_if(in_state(AppState::JoinServer)));
    // The dot and the button are set after update_login has handled its presses, so they reflect
    // them in the same pass.
    app.add_systems(Schedule::Update,
                    engine::chain(engine::system<update_login>(), engine::system<update_remember_dot>(),
                                  engine::system<update_create_button>())
                        .run_if(in_state(AppState::Login)));
    // The condition is attached to each system separately, and no order among the three is set
    // here.
    app.add_systems(Schedule::Update,
                    engine::system<update_characters>().run_if(in_state(AppState::Characters)),
                    engine::system<ensure_char_stage>().run_if(in_state(AppState::Characters)),
                    engine::system<update_char_preview>().run_if(in_state(AppState::Characters)));
    app.add_systems(Schedule::Update,
                    engine::system<update_create_character>().run_if(in_state(AppState::CreateCharacter)));
    // The labels come second so that a caption shows the new value in the pass that changed it.
    app.add_systems(Schedule::Update,
                    engine::chain(engine::system<update_settings>(), engine::system<update_settings_labels>())
                        .run_if(in_state(AppState::Settings)));
}

}  // namespace client
