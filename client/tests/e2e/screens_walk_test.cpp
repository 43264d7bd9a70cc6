// A person's way through the front-end screens of the real client app, in a hidden window, with the
// pointer and keyboard only, against the scripted server. Each screen is photographed for the gallery.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/window_driver.h"
#include "proto/client_message.h"
#include "test_server.h"
#include "ui/screens/join.h"

namespace client {
namespace {

using game::ClientMessage;
using test_server::ServerConfig;
using test_server::TestServer;
using testing::WindowedClient;

// The login screen shows "Create Account" once the server's greeting says it takes new accounts, which
// can come a frame after the screen: wait for it, so that nothing moves under the pointer.
void settle_login(WindowedClient& client) {
    // A failed ASSERT returns from this helper alone, so the calling test still runs its next
    // line.
    ASSERT_TRUE(client.wait_for_text("Connected."));
    // A click works out its target once and then spends three frames on move, press and release,
    // so a button that appears in between would shift the layout away from the pointer.
    client.frames(2);
}

// From the intro screen to the join screen, then to the server by its typed address and Enter.
void join(WindowedClient& client, const TestServer& server) {
    client.click("Join Server");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::JoinServer; }));
    // The field is found by its component here, while the first test finds it by the hint text it
    // shows.
    client.click(testing::single_with<IpField>(client.world()));
    client.type(server.address());
    client.enter();
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Login; }));
    settle_login(client);
}

// Needs the login screen to be up and settled. The fields are found by the texts they show, and
// `button` is a caption, so the same steps can end in any button on that screen.
void log_in(WindowedClient& client, std::string_view account, std::string_view password,
            std::string_view button) {
    client.click("account name");
    client.type(account);
    client.click("password");
    client.type(password);
    client.click(button);
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Characters; }));
}

TEST(ScreensWalk, new_player_creates_an_account_and_a_character_and_enters_the_world) {
    TestServer server;
    WindowedClient client;
    ASSERT_TRUE(client.wait_for_text("VezezodOvad"));
    client.picture("intro");

    client.click("Join Server");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::JoinServer; }));
    // Clicking gives the field the focus; the typed keys carry no target of their own.
    client.click("server ip (e.g. 127.0.0.1)");
    client.type(server.address());
    client.picture("join");
    client.enter();
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Login; }));
    settle_login(client);

    client.click("account name");
    // The capital N goes out as the key n with the text "N", and each character takes two frames,
    // one for the press and one for the release.
    client.type("Newbie");
    client.click("password");
    client.type("open sesame");
    client.picture("login");
    client.click("Create Account");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Characters; }));
    ASSERT_TRUE(client.wait_for_text("No characters yet \u2014 create one!"));

    client.click("Create New");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::CreateCharacter; }));
    client.click("character name");
    client.type("Brave Ann");
    client.click("Rogue");
    client.picture("create");
    client.click("Create");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Characters; }));
    // This caption is also the handle for the next click, which highlights the row, so a change to
    // its wording belongs in both lines.
    ASSERT_TRUE(client.wait_for_text("Brave Ann  [Rogue]  Lv 1"));
    client.click("Brave Ann  [Rogue]  Lv 1");
    client.picture("characters");

    client.click("Join Server");  // on this screen: play the highlighted character
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Game; }));
    // The client's own record of who is playing; the list below checks the server's side of the
    // same choice.
    EXPECT_EQ(client.session().character, "Brave Ann");
    // ElementsAre wants exactly this sequence, so an extra, missing or reordered message fails.
    // Nothing stands between CreateAccount and the first ListCharacters, so creating an account
    // must also log the player in. The second ListCharacters follows the new character.
    EXPECT_THAT(server.received(),
                ::testing::ElementsAre(ClientMessage(ClientMessage::CreateAccount{"Newbie", "open sesame"}),
                                       ClientMessage(ClientMessage::ListCharacters{}),
                                       ClientMessage(ClientMessage::CreateCharacter{"Brave Ann", "Rogue"}),
                                       ClientMessage(ClientMessage::ListCharacters{}),
                                       ClientMessage(ClientMessage::SelectCharacter{"Brave Ann"})));
}

TEST(ScreensWalk, admin_manages_accounts_settings_are_saved_and_quit_ends_with_success) {
    ServerConfig config;
    // Set before the server is built from the config; the login further down uses the same name
    // and password.
    config.admins = {{"boss", "top secret"}};
    TestServer server(config);
    WindowedClient client;

    client.click("Settings");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Settings; }));
    // The caption carries the value, so finding it also shows that VSync starts off under default
    // options.
    client.click("VSync: Off");
    client.click("-");
    // One press of "-" has to bring the default limit to exactly 230.
    ASSERT_TRUE(client.wait_for_text("Frame Limit: 230"));
    ASSERT_TRUE(client.wait_for_text("VSync: On"));
    client.picture("settings");
    // Loaded afresh while the settings screen is still open, so the change must be saved without
    // leaving it. The client's temporary folder holds the file.
    const Options saved = Options::load();
    EXPECT_TRUE(saved.vsync);
    EXPECT_EQ(saved.frame_limit, 230u);
    EXPECT_EQ(client.world().resource<engine::Window>().desc.present_mode, engine::PresentMode::AutoVsync)
        << "applied to the window at once";
    client.click("Back");
    // The characters screen has a "Join Server" button too, so join() has to start from the intro.
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Intro; }));

    join(client, server);
    log_in(client, "boss", "top secret", "Login");
    client.click("Accounts");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Accounts; }));
    ASSERT_TRUE(client.wait_for_text("boss [ADMIN] (0 ch)"));

    client.click("account name");
    client.type("helper");
    client.click("password");
    client.type("pass word");
    client.click("Create Account");
    ASSERT_TRUE(client.wait_for_text("helper (0 ch)"));
    client.click("Grant");
    // The marker makes this text differ from the one awaited before, so the old row cannot satisfy
    // the wait.
    ASSERT_TRUE(client.wait_for_text("helper [ADMIN] (0 ch)"));
    client.picture("accounts");
    // Revoke on helper's own row.
    const engine::Entity helper_row =
        client.world()
            .get<engine::Parent>(testing::node_showing(client.world(), "helper [ADMIN] (0 ch)"))
            ->entity;
    // With two administrators listed, a caption would not tell whose row is meant. The path goes
    // from helper's text to its parent row, then to the child at index 1, the second one.
    client.click(testing::children_of(client.world(), helper_row).at(1));
    ASSERT_TRUE(client.wait_for_text("helper (0 ch)"));

    const auto received = server.received();
    // Order is free here and other messages may be present, but each listed one needs its own
    // match: the two AdminSetAdmin messages differ in their flag, true for Grant and false for
    // Revoke.
    EXPECT_THAT(received, ::testing::IsSupersetOf(
                              {ClientMessage(ClientMessage::AdminListAccounts{}),
                               ClientMessage(ClientMessage::AdminCreateAccount{"helper", "pass word"}),
                               ClientMessage(ClientMessage::AdminSetAdmin{"helper", true}),
                               ClientMessage(ClientMessage::AdminSetAdmin{"helper", false})}));

    // Four steps lead back from Accounts to the intro. Each waits for its state before the next
    // click, because the screens share the caption "Back".
    for (AppState back_to : {AppState::Characters, AppState::Login, AppState::JoinServer, AppState::Intro}) {
        client.click("Back");
        ASSERT_TRUE(client.run_until([&] { return client.state() == back_to; })) << to_text(back_to);
    }
    client.click_at(testing::centre_of(client.world(), testing::node_showing(client.world(), "Quit Game")));
    // ASSERT rather than EXPECT, since the next line reads through the optional. Once it is set,
    // frame() does nothing, so the rest of the click draws no more frames.
    ASSERT_TRUE(client.exit.has_value()) << "Quit ends the frame loop";
    EXPECT_EQ(client.exit->code, 0);
}

}  // namespace
}  // namespace client
