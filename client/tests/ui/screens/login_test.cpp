/*
 * Runs the login screen against a live scripted server: a test fills the fields and presses
 * buttons, then compares the messages that were sent with what the client shows or which state it
 * moves to. Requests are collected with take, while the answers come back over later frames and
 * are awaited with run_until. The remember option is followed through the stored options as well
 * as through the screen, including a second visit to it.
 */
#include "ui/screens/login.h"

#include <gtest/gtest.h>

#include "common/screen_app.h"
#include "ui/widgets/theme.h"

namespace client {
namespace {

using game::ClientMessage;
using test_server::ServerConfig;
using test_server::TestServer;

// The login screen over a live connection to the scripted server.
struct LoginScreen {
    // Members are constructed in this order and destroyed in reverse, so the server exists before
    // the client and the message record that use it, and outlives both.
    TestServer server;
    testing::ScreenApp client;
    testing::SentMessages sent{server};

    // This is a plain struct built inside each test, not a gtest fixture, so a test can hand in
    // its own server configuration or options.
    explicit LoginScreen(ServerConfig config = {}, Options options = {}) : server(config), client(options) {
        testing::connect(client, server);
        // The address has to be in the session before the screen opens, because the "Server: "
        // line is made from it.
        client.session().server_addr = server.address();
        client.go(AppState::Login);
        client.frames(2);
    }
    engine::Entity account() { return client.single<AccountField>(); }
    engine::Entity password() { return client.single<PasswordField>(); }
    void fill(std::string_view name, std::string_view pass) {
        client.click_field_and_type(account(), name);
        client.click_field_and_type(password(), pass);
    }
    // Loads the stored options anew at each call, so a change that stayed in the client's memory
    // would not be seen here.
    Options saved() { return Options::load(); }
};

TEST(LoginScreen, builds_server_line_fields_toggle_and_buttons) {
    LoginScreen s;
    EXPECT_EQ(s.client.outline(),
              (std::vector<std::string>{"title: Login", "text: Server: " + s.server.address(),
                                        "field: account name", "button: Remember Name", "field: password",
                                        "button: Login", "button: Create Account", "button: Back",
                                        "text: Connected."}))
        << "the notice line shows the status the connection left";
    EXPECT_EQ(s.client.get<TextField>(s.account()).max_len, 24u);
    EXPECT_EQ(s.client.get<TextField>(s.password()).max_len, 32u);
    EXPECT_EQ(s.client.get<TextField>(s.password()).mode, TextFieldMode::Password);
    // The title is child 0 of the root, which puts the server line at index 1.
    const engine::Entity server_line = s.client.children(s.client.root()).at(1);
    EXPECT_EQ(s.client.get<engine::ui::Text>(server_line).font_size, 14.0f);
    EXPECT_EQ(s.client.get<engine::ui::Text>(server_line).color, theme::text(0.6f));
    // The dot exists from the start and is shown or hidden through its display value; with the
    // option off it is hidden.
    const engine::Entity dot = s.client.single<RememberDot>();
    EXPECT_EQ(s.client.get<engine::ui::Node>(dot).display, engine::ui::Display::None);
    EXPECT_EQ(s.client.get<engine::ui::Node>(s.client.single<CreateAccountButton>()).display,
              engine::ui::Display::Flex);
}

TEST(LoginScreen, create_account_sends_the_fields_as_typed_and_the_dispatcher_moves_on) {
    LoginScreen s;
    s.fill("ann", "pass word");
    s.client.click("Create Account");
    // The answer may already have moved the client on, whose list request then follows.
    const auto sent = s.sent.take(s.client);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), ClientMessage(ClientMessage::CreateAccount{"ann", "pass word"}));
    ASSERT_TRUE(s.client.run_until([&] { return s.client.state() == AppState::Characters; }));
    EXPECT_EQ(s.client.session().account, "ann");
}

TEST(LoginScreen, create_account_with_empty_fields_is_sent_and_refused_on_the_notice_line) {
    LoginScreen s;
    // Unlike Login, this button does not hold back an empty name: the request goes out and the
    // refusal comes from the server's answer.
    s.client.click("Create Account");
    EXPECT_EQ(s.sent.take(s.client), testing::messages(ClientMessage::CreateAccount{"", ""}));
    ASSERT_TRUE(s.client.run_until([&] { return s.client.shows("Account already exists"); }));
    EXPECT_EQ(s.client.state(), AppState::Login);
}

TEST(LoginScreen, login_needs_an_account_name_and_enter_works_from_the_password) {
    LoginScreen s;
    // Both ways to submit are tried with the name missing, the button first and then Enter.
    s.client.click("Login");
    s.client.enter();
    EXPECT_TRUE(s.sent.take(s.client).empty()) << "no account name, nothing sent";

    s.client.click_field_and_type(s.account(), "bo");
    s.client.click("Login");
    // An empty password does not stop the request; the account name alone is required.
    EXPECT_EQ(s.sent.take(s.client), testing::messages(ClientMessage::Login{"bo", ""}));
    ASSERT_TRUE(s.client.run_until([&] { return s.client.shows("Wrong account name or password"); }));

    // The refused attempt left "bo" in the account field, so adding the password is enough, and
    // Enter submits both while the password field has the focus.
    s.client.click_field_and_type(s.password(), "pw");
    s.client.enter();
    EXPECT_EQ(s.sent.take(s.client), testing::messages(ClientMessage::Login{"bo", "pw"}));
}

TEST(LoginScreen, remembering_saves_the_name_at_login_and_fills_the_field_next_time) {
    LoginScreen s;
    s.client.click("Remember Name");
    EXPECT_TRUE(s.saved().remember_name) << "the flag is saved at once";
    // No name has been typed yet, so there is none to store; it is written when Login is pressed
    // with the flag on.
    EXPECT_EQ(s.saved().saved_name, "");
    EXPECT_EQ(s.client.get<engine::ui::Node>(s.client.single<RememberDot>()).display,
              engine::ui::Display::Flex);

    s.fill("cy", "pw");
    s.client.click("Login");
    EXPECT_EQ(s.saved().saved_name, "cy");

    // Leaving and entering again makes the screen start afresh, so the name found in the field has
    // to come from the saved options.
    s.client.go(AppState::JoinServer);
    s.client.go(AppState::Login);
    EXPECT_EQ(s.client.get<TextField>(s.account()).value, "cy");
    EXPECT_EQ(s.client.caption(s.account()), "cy");
    // The full text colour shows that the name is a real value of the field and not a dim
    // placeholder.
    EXPECT_EQ(s.client.get<engine::ui::Text>(s.client.children(s.account()).at(0)).color, theme::text());

    s.client.click("Remember Name");
    EXPECT_FALSE(s.saved().remember_name);
    EXPECT_EQ(s.saved().saved_name, "") << "turning it off forgets the name";
}

TEST(LoginScreen, closed_account_creation_hides_the_button) {
    ServerConfig closed;
    closed.account_creation_open = false;
    LoginScreen s(closed);
    // The button entity is still found when creation is closed; it is taken out of the layout by
    // its display value.
    EXPECT_EQ(s.client.get<engine::ui::Node>(s.client.single<CreateAccountButton>()).display,
              engine::ui::Display::None);
}

TEST(LoginScreen, back_disconnects_and_returns_to_join_server) {
    LoginScreen s;
    s.client.click("Back");
    s.client.frame();
    EXPECT_EQ(s.client.state(), AppState::JoinServer);
    EXPECT_FALSE(s.client.net().connected);
}

TEST(LoginScreen, a_server_that_closes_during_login_sends_the_player_back_to_join_server) {
    ServerConfig closing;
    closing.fault = test_server::Fault::CloseOnLogin;
    LoginScreen s(closing);
    s.fill("dee", "pw");
    s.client.click("Login");
    ASSERT_TRUE(s.client.run_until([&] { return s.client.state() == AppState::JoinServer; }));
    // The state changes first; one more frame gives the join screen time to show the reason on its
    // notice line.
    s.client.frame();
    EXPECT_TRUE(s.client.shows("Disconnected: Connection lost"));
}

}  // namespace
}  // namespace client
