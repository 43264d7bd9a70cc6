#pragma once

#include <cstdint>
#include <string>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "net/net_client.h"
#include "proto/records.h"
#include "state/app_state.h"
#include "state/session.h"
#include "ui/screens/admin_accounts.h"
#include "ui/widgets/menu_action.h"
#include "ui/widgets/text_field.h"

namespace client {

struct AcctNameField {};
struct AcctPassField {};
struct AccountListRoot {};
// A row's Grant or Revoke button: the account and the admin flag it asks for.
struct AcctGrantToggle {
    std::string account;
    bool make_admin = false;
};

// "{name}{ [ADMIN]} ({n} ch)".
std::string account_caption(const game::AdminAccountInfo& account);

// Asks for the account list and builds the screen with an empty list.
void setup_accounts(engine::Commands& commands, engine::ResMut<NetClient> net);

void update_accounts(engine::Commands& commands, MenuActionQuery buttons,
                     engine::Query<const engine::ui::Interaction&, const AcctGrantToggle&,
                                   engine::Changed<engine::ui::Interaction>>
                         toggles,
                     engine::Query<engine::Entity, engine::With<AccountListRoot>> lists,
                     engine::Query<const TextField&, engine::With<AcctNameField>> name_fields,
                     engine::Query<const TextField&, engine::With<AcctPassField>> password_fields,
                     engine::Res<AdminAccounts> admin, engine::ResMut<Session> session,
                     engine::ResMut<NetClient> net, engine::ResMut<engine::NextState<AppState>> next,
                     engine::Local<uint64_t> built_rev);

}  // namespace client
