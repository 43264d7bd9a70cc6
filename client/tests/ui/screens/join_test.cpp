/*
 * Drives the join screen through a whole client: a test enters JoinServer, types into the address
 * field or presses a button, then reads the outcome from the session, the net state and the app
 * state. Attempts run against a scripted loopback server or addresses that must fail, so their
 * results arrive over later frames and are awaited with run_until. The address rules are checked
 * apart from the screen, directly on normalize_address.
 */
#include "ui/screens/join.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/screen_app.h"

namespace client {
namespace {

using test_server::TestServer;

// A loopback port nobody listens on: bound once to learn a free number, then closed.
uint16_t refused_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // sin_port was left at zero, so bind lets the kernel choose a free port. getsockname then
    // writes that choice into addr, and it has to run while the socket is still open.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

struct JoinScreen : ::testing::Test {
    // SetUp enters JoinServer before each test, so field() can count on the address field being
    // there. type_address clicks it first, because typing goes to the focused field.
    testing::ScreenApp client;
    void SetUp() override { client.go(AppState::JoinServer); }
    engine::Entity field() { return client.single<IpField>(); }
    void type_address(std::string_view address) { client.click_field_and_type(field(), address); }
};

TEST(JoinAddress, empty_means_local_and_a_missing_port_is_the_game_port) {
    EXPECT_EQ(normalize_address(""), "127.0.0.1:25000");
    EXPECT_EQ(normalize_address("localhost"), "localhost:25000");
    EXPECT_EQ(normalize_address("10.1.2.3:7000"), "10.1.2.3:7000");
    // The default port is added when there is no colon at all, so "host:" passes through with its
    // port left empty.
    EXPECT_EQ(normalize_address("host:"), "host:") << "a colon means the port was typed";
}

TEST_F(JoinScreen, builds_server_buttons_address_field_and_notice) {
    EXPECT_EQ(client.outline(),
              (std::vector<std::string>{"title: Join Server", "button: server.example",
                                        "button: Local Server", "field: server ip (e.g. 127.0.0.1)",
                                        "button: Connect", "button: Back", "text: "}));
    const TextField& f = client.get<TextField>(field());
    EXPECT_EQ(f.max_len, 64u);
    EXPECT_EQ(f.mode, TextFieldMode::Address);
    EXPECT_EQ(client.get<MenuAction>(client.node_with_text("server.example")), MenuAction::DefaultServer);
}

TEST_F(JoinScreen, address_field_keeps_only_its_characters) {
    type_address("a b_c:1");
    EXPECT_EQ(client.get<TextField>(field()).value, "abc:1");
}

TEST_F(JoinScreen, enter_connects_to_the_typed_address_and_moves_to_login) {
    TestServer server;
    type_address(server.address());
    client.press_at({5.0f, 5.0f});  // a press on empty space: Enter needs no focus
    client.release();
    ASSERT_EQ(client.world().resource<TextFocus>().entity, std::nullopt);
    client.enter();
    // The address and the pending status are set as soon as enter() returns; the move to Login is
    // what has to be waited for.
    EXPECT_EQ(client.session().server_addr, server.address());
    EXPECT_EQ(client.session().status, "Connecting...");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Login; }));
    EXPECT_TRUE(client.net().connected) << "the connection survives leaving the screen";
}

TEST_F(JoinScreen, connect_with_an_empty_field_uses_the_local_server) {
    client.click("Connect");
    // This is the string normalize_address gives for an empty input. The outcome of the attempt is
    // not checked, since it depends on what listens on port 25000 of the machine.
    EXPECT_EQ(client.session().server_addr, "127.0.0.1:25000");
    client.click("Back");
}

TEST_F(JoinScreen, a_refused_port_and_an_unresolvable_name_end_here_with_the_failure) {
    const std::string refused = "127.0.0.1:" + std::to_string(refused_port());
    // Two dots in a row cannot form a name query, so the resolver answers without asking any server.
    for (const std::string& address : {refused, std::string("bad..host:25000")}) {
        // A failed attempt leaves the screen and its field in place, so without this the second
        // address would be appended to the first.
        client.world().get_mut<TextField>(field())->value.clear();
        type_address(address);
        client.click("Connect");
        // Waiting for any status but the pending one lets an unexpected outcome reach the checks
        // below, where its text is printed, instead of ending as a timeout.
        ASSERT_TRUE(client.run_until([&] { return client.session().status != "Connecting..."; })) << address;
        EXPECT_EQ(client.state(), AppState::JoinServer) << address;
        EXPECT_TRUE(client.session().status.starts_with("Connection failed: ")) << client.session().status;
        if (address == refused) {
            EXPECT_EQ(client.session().status, "Connection failed: Connection refused");
        }
        EXPECT_FALSE(client.net().connecting);
    }
}

TEST_F(JoinScreen, back_during_an_attempt_abandons_it) {
    TestServer server;
    type_address(server.address());
    // Enter starts the attempt in the frame of the Back press; leaving the screen then drops it.
    const glm::vec2 back = client.centre(client.node_with_text("Back"));
    client.frame([&](engine::InputFrame& in) {
        in.cursor = engine::CursorState{back, back, true};
        in.mouse_buttons.press(engine::MouseButton::Left);
        in.keys.press(engine::KeyCode::Enter);
    });
    // The attempt is still pending after the shared frame, which proves that Enter was handled.
    // Without this check the test would also pass if no attempt had ever started.
    EXPECT_TRUE(client.net().connecting);
    client.release();
    EXPECT_EQ(client.state(), AppState::Intro);
    EXPECT_FALSE(client.net().connecting);
    EXPECT_FALSE(client.net().connected);
}

}  // namespace
}  // namespace client
