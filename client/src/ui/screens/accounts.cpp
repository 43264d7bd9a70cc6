/*
 * Runs the admin screen that creates accounts and grants or revokes admin rights. setup_accounts
 * requests the account list and builds the fixed parts around an empty list node; update_accounts
 * fills that node when the revision in AdminAccounts changes, and turns button presses into
 * messages or a change of screen. Nothing is altered locally on a press: the rows show what the
 * last list said. Refused input is reported through the session's status text.
 */
#include "ui/screens/accounts.h"

#include <fmt/format.h>

#include "ui/widgets/notice.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/widget_kit.h"

namespace client {

using namespace engine::ui;

namespace {

constexpr size_t FIELD_MAX_LEN = 32;

// A field smaller than spawn_text_field's: 300 x 34 with a 14 px label.
engine::Entity spawn_small_field(engine::EntityCommands& root, std::string_view placeholder,
                                 TextFieldMode mode) {
    // The placeholder is used twice: TextField keeps it, and the label child shows it from the
    // start. The transparent border already takes up its 2 pixels, so giving it a colour does not
    // shift the label.
    engine::EntityCommands box = root.spawn_child(
        Interaction::None, TextField{{}, std::string(placeholder), FIELD_MAX_LEN, mode},
        Node{.align_items = AlignItems::Center,
             .width = px(300),
             .height = px(34),
             .padding = Edges::horizontal(px(8)),
             .border = Edges::all(px(2))},
        BorderRadius{CornerRadii::all(4)}, BackgroundColor{theme::FIELD_BG}, BorderColor{theme::TRANSPARENT});
    box.spawn_child(Node{},
                    Text{.text = std::string(placeholder), .font_size = 14.0f, .color = theme::text(0.4f)},
                    TextFieldLabel{});
    // The id lets the caller add its own marker, which is how the otherwise equal name and
    // password fields are told apart.
    return box.id();
}

// Everything under the list node is thrown away and spawned anew, so no button is left over from
// an older list. The node itself stays, as later rebuilds look it up by its marker.
void rebuild_rows(engine::Commands& commands, engine::Entity list, const AdminAccounts& admin) {
    engine::EntityCommands parent = commands.entity(list);
    parent.despawn_descendants();
    engine::EntityCommands column =
        parent.spawn_child(Node{.flex_direction = FlexDirection::Column, .row_gap = px(5)});
    if (admin.accounts.empty()) {
        spawn_text(column, "(no accounts)", 13.0f, theme::text(0.5f));
        return;
    }
    for (const game::AdminAccountInfo& account : admin.accounts) {
        engine::EntityCommands row = column.spawn_child(Node{.flex_direction = FlexDirection::Row,
                                                             .align_items = AlignItems::Center,
                                                             .width = px(360),
                                                             .column_gap = px(8)});
        row.spawn_child(Node{.flex_grow = 1.0f},
                        Text{.text = account_caption(account),
                             .font_size = 14.0f,
                             .color = account.is_admin ? theme::ACCENT : theme::text()});
        // The wanted flag is settled here as the opposite of the present one: an admin's row
        // carries false and reads "Revoke". Pressing again before a new list arrives repeats the
        // same request and does not flip it back.
        engine::EntityCommands toggle =
            row.spawn_child(Node{.padding = Edges{px(10), px(10), px(4), px(4)}}, Interaction::None,
                            AcctGrantToggle{account.name, !account.is_admin},
                            BorderRadius{CornerRadii::all(4)}, BackgroundColor{theme::BUTTON});
        spawn_text(toggle, account.is_admin ? "Revoke" : "Grant", 12.0f, theme::text());
    }
}

}  // namespace

std::string account_caption(const game::AdminAccountInfo& account) {
    // An admin "mira" with two characters reads "mira [ADMIN] (2 ch)". The tag brings its own
    // leading space, so other names get no double space.
    return fmt::format("{}{} ({} ch)", account.name, account.is_admin ? " [ADMIN]" : "",
                       account.character_count);
}

void setup_accounts(engine::Commands& commands, engine::ResMut<NetClient> net) {
    // Needed on every visit: the list node starts out empty, and update_accounts fills it only for
    // a revision other than the one it built last.
    net->send(game::ClientMessage::AdminListAccounts{});
    engine::EntityCommands root = spawn_screen_root(commands);
    spawn_title(root, "Manage Accounts", 48.0f);
    spawn_text(root, "New account:", 14.0f, theme::text(0.6f));
    commands.entity(spawn_small_field(root, "account name", TextFieldMode::Free)).insert(AcctNameField{});
    commands.entity(spawn_small_field(root, "password", TextFieldMode::Password)).insert(AcctPassField{});
    spawn_action_button(root, "Create Account", MenuAction::AdminCreateAccount);
    // The minimum height holds room for the rows while the list is still empty.
    root.spawn_child(Node{.flex_direction = FlexDirection::Column,
                          .min_height = px(120),
                          .margin = Edges{px(0), px(0), px(10), px(0)},
                          .row_gap = px(5)},
                     AccountListRoot{});
    spawn_action_button(root, "Back", MenuAction::Back);
    spawn_notice(root);
}

void update_accounts(
    engine::Commands& commands, MenuActionQuery buttons,
    engine::Query<const Interaction&, const AcctGrantToggle&, engine::Changed<Interaction>> toggles,
    engine::Query<engine::Entity, engine::With<AccountListRoot>> lists,
    engine::Query<const TextField&, engine::With<AcctNameField>> name_fields,
    engine::Query<const TextField&, engine::With<AcctPassField>> password_fields,
    engine::Res<AdminAccounts> admin, engine::ResMut<Session> session, engine::ResMut<NetClient> net,
    engine::ResMut<engine::NextState<AppState>> next, engine::Local<uint64_t> built_rev) {
    // 1. Guard. Without a connection the dispatcher has already asked for the join screen and cleared the
    // admin flag; stepping in here would undo that move.
    if (!session.get().is_admin) {
        // Only a connected player without the admin flag is sent back to the characters. In both
        // cases the function ends here, so no request below is sent without the flag.
        if (net.get().connected) next->set(AppState::Characters);
        return;
    }
    // 2. Rows, rebuilt from every new account list.
    if (admin->rev != *built_rev) {
        *built_rev = admin->rev;
        // While the revision still equals the remembered one nothing is built, so "(no accounts)"
        // appears for a list that came in empty, not while waiting for one.
        for (engine::Entity list : lists) rebuild_rows(commands, list, *admin);
    }
    // 3. Grant and revoke; the row changes only with the next list.
    for (const auto& [state, toggle] : toggles) {
        // The query yields only buttons whose interaction has just changed, so holding one down
        // sends a single request. The pressed test drops the other changes, such as a release.
        if (state == Interaction::Pressed)
            net->send(game::ClientMessage::AdminSetAdmin{toggle.account, toggle.make_admin});
    }
    // 4. Menu buttons.
    for (MenuAction action : actions(buttons)) {
        if (action == MenuAction::Back) {
            next->set(AppState::Characters);
        } else if (action == MenuAction::AdminCreateAccount) {
            // The fields are read at the moment of the press. Only emptiness is checked here, so a
            // name of spaces is sent as it is.
            const std::string name = first_field_value(name_fields);
            const std::string password = first_field_value(password_fields);
            if (name.empty() || password.empty()) {
                // Nothing is sent in this case, and the fields are left as they are, so the
                // missing one can be filled in.
                session->status = "Name and password required.";
            } else {
                net->send(game::ClientMessage::AdminCreateAccount{name, password});
            }
        }
    }
}

}  // namespace client
