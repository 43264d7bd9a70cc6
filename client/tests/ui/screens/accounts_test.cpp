/*
 * Drives the account administration screen through a client app connected to a test server that
 * knows one administrator. The fixture logs in with a real message exchange, enters the screen and
 * drains what was sent, so each fixture test starts with an empty message record. Rows exist only
 * after the server's list has arrived, which is why tests wait for them before reading or
 * clicking. The later tests cover the guard that sends a non-administrator back to the character
 * list, and its rule of giving way when a lost connection has already chosen the join screen.
 */
#include "ui/screens/accounts.h"

#include <gtest/gtest.h>

#include "common/screen_app.h"
#include "ui/widgets/theme.h"

namespace client {
namespace {

using game::ClientMessage;
using test_server::ServerConfig;
using test_server::TestServer;

// The name and password here must match the Login message in SetUp, or the login never reaches the
// character list.
ServerConfig with_admin() {
    ServerConfig config;
    config.admins = {{"root", "pw"}};
    return config;
}

// Logged in as the administrator "root" and on the account screen.
struct AccountScreen : ::testing::Test {
    // Declared first because the message record is built from it; members are destroyed in reverse
    // order, so the server also outlives the client.
    TestServer server{with_admin()};
    testing::ScreenApp client;
    testing::SentMessages sent{server};

    void SetUp() override {
        testing::connect(client, server);
        client.go(AppState::Login);
        client.net().send(ClientMessage::Login{"root", "pw"});
        // The state changes only once the server's answer has been handled, so frames are run
        // until then instead of a fixed number.
        ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Characters; }));
        // Entering happens before the drain below, so messages from login and from opening the
        // screen don't show up in a test's own take().
        client.go(AppState::Accounts);
        (void)sent.take(client);
    }
    // Finds each row through its toggle button, whose parent is the row, and joins both captions,
    // as in "root [ADMIN] (0 ch) | Revoke". The result is empty until a list has been answered,
    // and tests use that as the sign to wait for.
    std::vector<std::string> row_captions() {
        std::vector<std::string> out;
        for (auto [e, toggle] : client.world().query<engine::Entity, const AcctGrantToggle&>()) {
            const engine::Entity row = client.world().get<engine::Parent>(e)->entity;
            out.push_back(client.caption(row) + " | " + client.caption(e));
        }
        return out;
    }
};

TEST(AccountCaption, name_admin_mark_and_character_count) {
    EXPECT_EQ(account_caption({"ann", false, 2}), "ann (2 ch)");
    EXPECT_EQ(account_caption({"root", true, 0}), "root [ADMIN] (0 ch)");
}

TEST_F(AccountScreen, builds_the_form_and_fills_the_list_from_the_answer) {
    EXPECT_EQ(client.outline(),
              (std::vector<std::string>{"title: Manage Accounts", "text: New account:", "field: account name",
                                        "field: password", "button: Create Account", "node", "button: Back",
                                        "text: "}));
    const engine::Entity name = client.single<AcctNameField>();
    EXPECT_EQ(client.get<engine::ui::Node>(name).height, engine::ui::px(34));
    EXPECT_EQ(client.get<TextField>(name).max_len, 32u);
    EXPECT_EQ(client.get<TextField>(client.single<AcctPassField>()).mode, TextFieldMode::Password);

    ASSERT_TRUE(client.run_until([&] { return !row_captions().empty(); }));
    // The logged-in administrator is the only account, and being one already, its button offers
    // Revoke.
    EXPECT_EQ(row_captions(), std::vector<std::string>{"root [ADMIN] (0 ch) | Revoke"});
    EXPECT_EQ(client.get<engine::ui::Text>(client.node_with_text("root [ADMIN] (0 ch)")).color,
              theme::ACCENT);
}

TEST_F(AccountScreen, create_needs_both_fields_then_grant_and_revoke_follow_the_new_lists) {
    ASSERT_TRUE(client.run_until([&] { return !row_captions().empty(); }));
    // Three spaces go into the name while the password is still empty, so the first press is
    // refused for the password alone.
    client.click_field_and_type(client.single<AcctNameField>(), "   ");
    client.click("Create Account");
    EXPECT_EQ(client.session().status, "Name and password required.");
    client.click_field_and_type(client.single<AcctPassField>(), "a b");
    client.click("Create Account");
    // Exactly one message after two presses also proves that the refused press sent nothing.
    EXPECT_EQ(sent.take(client), testing::messages(ClientMessage::AdminCreateAccount{"   ", "a b"}))
        << "a name of spaces counts as filled in";
    ASSERT_TRUE(client.run_until([&] { return row_captions().size() == 2; }));
    // The three spaces of the name and the one before the count make four. The new account comes
    // first, which the front() check below relies on.
    EXPECT_EQ(row_captions(),
              (std::vector<std::string>{"    (0 ch) | Grant", "root [ADMIN] (0 ch) | Revoke"}));

    client.click(client.node_with_text("Grant"));
    EXPECT_EQ(sent.take(client), testing::messages(ClientMessage::AdminSetAdmin{"   ", true}));
    ASSERT_TRUE(client.run_until([&] { return row_captions().front() == "    [ADMIN] (0 ch) | Revoke"; }));
}

TEST_F(AccountScreen, losing_admin_status_returns_to_the_character_list) {
    // Only the client's own flag changes here; the server still regards root as an administrator,
    // so the move comes from the screen's guard.
    client.session().is_admin = false;
    client.frame();
    client.frame();
    EXPECT_EQ(client.state(), AppState::Characters);
}

TEST_F(AccountScreen, a_lost_connection_goes_to_join_server_and_the_guard_never_undoes_it) {
    server.drop_connections();
    // Waits for any departure rather than for JoinServer, so that leaving to the wrong screen is
    // caught by the check below. The extra frames give a late guard time to interfere.
    ASSERT_TRUE(client.run_until([&] { return client.state() != AppState::Accounts; }));
    client.frames(3);
    EXPECT_EQ(client.state(), AppState::JoinServer);
    EXPECT_EQ(client.session().status, "Disconnected: Connection lost");
}

// Does in the middle of a frame what the dispatcher does when the connection is lost, ahead of the screen.
struct LoseConnection {
    // Set by the test and cleared by the system, so the loss happens in a single frame.
    bool now = false;
};
// Clearing the admin flag and asking for JoinServer in one go creates the conflict: the guard sees
// a non-administrator while another move is already pending.
void lose_connection(engine::ResMut<LoseConnection> lose, engine::ResMut<NetClient> net,
                     engine::ResMut<Session> session, engine::ResMut<engine::NextState<AppState>> next) {
    if (!lose.get().now) return;
    lose->now = false;
    net->disconnect();
    session->is_admin = false;
    next->set(AppState::JoinServer);
}

TEST_F(AccountScreen, the_guard_never_overrides_the_move_to_join_server_in_the_same_frame) {
    client.app.init_resource<LoseConnection>();
    // The order matters: if update_accounts ran first it would still see an administrator, and the
    // test would pass without ever meeting the conflict.
    client.app.add_systems(engine::Schedule::Update,
                           engine::system<lose_connection>().before(update_accounts));
    client.frame();
    client.world().resource_mut<LoseConnection>().now = true;
    client.frames(2);
    EXPECT_EQ(client.state(), AppState::JoinServer);
}

TEST(AccountScreenGuard, a_player_who_reaches_the_screen_leaves_before_any_row_is_built) {
    TestServer server;
    testing::ScreenApp client;
    testing::connect(client, server);
    // The client is connected but never logged in. A list is planted beforehand so that there is
    // something to build rows from; without it, finding no toggle would prove nothing.
    client.world().resource_mut<AdminAccounts>() = AdminAccounts{{{"x", false, 0}}, 7};
    client.go(AppState::Accounts);
    client.frame();
    EXPECT_EQ(client.state(), AppState::Characters);
    EXPECT_TRUE(client.world().query<const AcctGrantToggle&>().is_empty());
}

}  // namespace
}  // namespace client
