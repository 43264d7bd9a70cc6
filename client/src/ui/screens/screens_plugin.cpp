#include "ui/screens/screens_plugin.h"

#include "dispatch/dispatch_net.h"
#include "net/net_poll_system.h"
#include "state/app_state.h"
#include "ui/hud/pause.h"
#include "ui/screens/accounts.h"
#include "ui/screens/admin_accounts.h"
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
    app.init_resource<AdminAccounts>();

    app.add_systems(on_enter(AppState::Intro), setup_intro);
    app.add_systems(on_enter(AppState::JoinServer), setup_join_server);
    app.add_systems(on_enter(AppState::Login), setup_login);
    app.add_systems(on_enter(AppState::Characters), setup_characters);
    app.add_systems(on_enter(AppState::CreateCharacter), setup_create_character);
    app.add_systems(on_enter(AppState::Settings), setup_settings);
    app.add_systems(on_enter(AppState::Accounts), setup_accounts);

    for (AppState screen :
         {AppState::Intro, AppState::JoinServer, AppState::Login, AppState::Characters,
          AppState::CreateCharacter, AppState::Settings, AppState::Info, AppState::Accounts})
        app.add_systems(on_exit(screen), despawn_menu);
    app.add_systems(on_exit(AppState::JoinServer), cleanup_join_server);
    app.add_systems(on_exit(AppState::Characters), close_pw_overlay);

    app.add_systems(Schedule::Update, text_field_system, button_hover_system, update_notice);
    app.add_systems(Schedule::Update, engine::system(update_intro).run_if(in_state(AppState::Intro)));
    app.add_systems(Schedule::Update, engine::system(update_accounts).run_if(in_state(AppState::Accounts)));
    // Between the poll that records a failed attempt and the dispatcher, so this screen reports it as a
    // failed connection rather than a lost one.
    app.add_systems(Schedule::Update, engine::system(update_join_server)
                                          .after(net_poll_system)
                                          .before(dispatch_net)
                                          .run_if(in_state(AppState::JoinServer)));
    app.add_systems(Schedule::Update, engine::chain(update_login, update_remember_dot, update_create_button)
                                          .run_if(in_state(AppState::Login)));
    app.add_systems(Schedule::Update,
                    engine::system(update_characters).run_if(in_state(AppState::Characters)));
    app.add_systems(Schedule::Update,
                    engine::system(update_create_character).run_if(in_state(AppState::CreateCharacter)));
    app.add_systems(
        Schedule::Update,
        engine::chain(update_settings, update_settings_labels).run_if(in_state(AppState::Settings)));
}

}  // namespace client
