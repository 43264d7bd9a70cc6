#pragma once

#include "engine/app/app.h"
#include "engine/input/button_input.h"
#include "engine/input/key_code.h"
#include "net/net_client.h"
#include "state/app_state.h"
#include "state/options.h"
#include "state/session.h"
#include "ui/widgets/menu_action.h"
#include "ui/widgets/text_field.h"

namespace client {

struct AccountField {};
struct PasswordField {};
struct CreateAccountButton {};
// The dot inside the remember toggle's box, shown while the account name is remembered.
struct RememberDot {};

void setup_login(engine::Commands& commands, engine::Res<Session> session, engine::Res<Options> options);

void update_login(MenuActionQuery buttons,
                  engine::Query<const TextField&, engine::With<AccountField>> accounts,
                  engine::Query<const TextField&, engine::With<PasswordField>> passwords,
                  engine::Res<engine::ButtonInput<engine::KeyCode>> keys, engine::ResMut<NetClient> net,
                  engine::ResMut<Session> session, engine::ResMut<Options> options,
                  engine::ResMut<engine::NextState<AppState>> next);

void update_remember_dot(
    engine::Res<Options> options,
    engine::Query<engine::Entity, const engine::ui::Node&, engine::With<RememberDot>> dots,
    engine::Query<engine::ui::Node&, engine::With<RememberDot>> writable);

// Hides "Create Account" (taking no space) while the server does not take new accounts.
void update_create_button(
    engine::Res<Session> session,
    engine::Query<engine::Entity, const engine::ui::Node&, engine::With<CreateAccountButton>> buttons,
    engine::Query<engine::ui::Node&, engine::With<CreateAccountButton>> writable);

}  // namespace client
