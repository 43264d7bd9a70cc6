/*
 * Builds the login form, sends login and account creation requests, and keeps the remembered
 * account name in Options. Setup prefills the account field from the saved name; the update reads
 * both fields, puts the account into Session and then sends the message. Two small systems run
 * after it and show or hide the toggle's dot and the Create Account button from the current
 * Options and Session. The form does not wait for a reply: after sending, it stays in the same
 * state.
 */
#include "ui/screens/login.h"

#include <fmt/format.h>

#include "ui/widgets/notice.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/widget_kit.h"

namespace client {

using namespace engine::ui;

namespace {

constexpr size_t ACCOUNT_MAX_LEN = 24;
constexpr size_t PASSWORD_MAX_LEN = 32;

void spawn_remember_toggle(engine::EntityCommands& parent, bool remembered) {
    // Built by hand because it holds a box and a caption, but it carries MenuButton and a
    // MenuAction, so its presses reach update_login through actions() like those of the other
    // buttons.
    engine::EntityCommands toggle =
        parent.spawn_child(Interaction::None, MenuButton{}, MenuAction::ToggleRemember,
                           Node{.flex_direction = FlexDirection::Row,
                                .align_items = AlignItems::Center,
                                .padding = Edges::all(px(4)),
                                .column_gap = px(10)},
                           BorderRadius{CornerRadii::all(4)}, BackgroundColor{theme::TRANSPARENT});
    engine::EntityCommands box =
        toggle.spawn_child(Node{.justify_content = JustifyContent::Center,
                                .align_items = AlignItems::Center,
                                .width = px(20),
                                .height = px(20),
                                .border = Edges::all(px(2))},
                           BorderColor{theme::BORDER}, BackgroundColor{theme::FIELD_BG});
    // The dot is spawned in both cases and just hidden when off, so update_remember_dot has an
    // entity to show later. Starting from the option makes the first display right as well.
    box.spawn_child(
        Node{.display = remembered ? Display::Flex : Display::None, .width = px(10), .height = px(10)},
        BackgroundColor{theme::text()}, RememberDot{});
    spawn_text(toggle, "Remember Name", 16.0f, theme::text(0.8f));
}

// Stores the account name for the next start when the player asked for it.
void remember_account(Options& options, const std::string& account) {
    // With the option off, nothing is written here; clearing an old name is the toggle's job.
    if (!options.remember_name) return;
    options.saved_name = account;
    options.save();
}

}  // namespace

void setup_login(engine::Commands& commands, engine::Res<Session> session, engine::Res<Options> options) {
    engine::EntityCommands root = spawn_screen_root(commands);
    spawn_title(root, "Login", 48.0f);
    spawn_text(root, fmt::format("Server: {}", session->server_addr), 14.0f, theme::text(0.6f));
    const engine::Entity account =
        spawn_text_field(root, "account name", ACCOUNT_MAX_LEN, TextFieldMode::Free);
    commands.entity(account).insert(AccountField{});
    if (options->remember_name && !options->saved_name.empty()) {
        // Inserting a whole TextField is how the saved name gets in as text, so placeholder,
        // length and mode have to repeat those given to spawn_text_field above.
        commands.entity(account).insert(
            TextField{options->saved_name, "account name", ACCOUNT_MAX_LEN, TextFieldMode::Free});
    }
    spawn_remember_toggle(root, options->remember_name);
    const engine::Entity password =
        spawn_text_field(root, "password", PASSWORD_MAX_LEN, TextFieldMode::Password);
    commands.entity(password).insert(PasswordField{});
    spawn_action_button(root, "Login", MenuAction::Login);
    // Spawned even when the server takes no new accounts. The marker lets update_create_button
    // hide it, and show it again if the session's flag changes while the screen is open.
    const engine::Entity create = spawn_action_button(root, "Create Account", MenuAction::CreateAccount);
    commands.entity(create).insert(CreateAccountButton{});
    spawn_action_button(root, "Back", MenuAction::Back);
    spawn_notice(root);
}

void update_login(MenuActionQuery buttons,
                  engine::Query<const TextField&, engine::With<AccountField>> accounts,
                  engine::Query<const TextField&, engine::With<PasswordField>> passwords,
                  engine::Res<engine::ButtonInput<engine::KeyCode>> keys, engine::ResMut<NetClient> net,
                  engine::ResMut<Session> session, engine::ResMut<Options> options,
                  engine::ResMut<engine::NextState<AppState>> next) {
    const std::string account = first_field_value(accounts);
    const std::string password = first_field_value(passwords);
    // A flag instead of a direct send, so the button and Enter share the check below, and both in
    // one pass send a single request.
    bool login = false;
    for (MenuAction action : actions(buttons)) {
        switch (action) {
            case MenuAction::Back:
                // The join screen moves on to login as soon as it sees a live connection, so
                // without this disconnect Back would lead straight back here.
                net->disconnect();
                next->set(AppState::JoinServer);
                break;
            case MenuAction::Login:
                login = true;
                break;
            case MenuAction::CreateAccount:
                session->account = account;
                // The request goes out even with an empty name; this check keeps that name from
                // replacing the saved one.
                if (!account.empty()) remember_account(*options, account);
                net->send(game::ClientMessage::CreateAccount{account, password});
                break;
            case MenuAction::ToggleRemember:
                // Tested before the flip, so it sees the old value: turning the option off clears
                // the stored name. Turning it on stores no name yet; the next login or account
                // creation does that.
                if (options->remember_name) options->saved_name.clear();
                options->remember_name = !options->remember_name;
                options->save();
                break;
            default:
                break;
        }
    }
    // An empty account name stops the login here, while an empty password is sent as it is.
    if ((login || keys->just_pressed(engine::KeyCode::Enter)) && !account.empty()) {
        session->account = account;
        remember_account(*options, account);
        net->send(game::ClientMessage::Login{account, password});
    }
}

void update_remember_dot(engine::Res<Options> options,
                         engine::Query<engine::Entity, const Node&, engine::With<RememberDot>> dots,
                         engine::Query<Node&, engine::With<RememberDot>> writable) {
    // Follows the option and not the click. As it is chained after update_login, a toggle shows in
    // the same pass.
    set_displayed(dots, writable, options->remember_name);
}

void update_create_button(
    engine::Res<Session> session,
    engine::Query<engine::Entity, const Node&, engine::With<CreateAccountButton>> buttons,
    engine::Query<Node&, engine::With<CreateAccountButton>> writable) {
    // Read on each run, so the button follows a flag that arrives after setup.
    set_displayed(buttons, writable, session->account_creation_open);
}

}  // namespace client
