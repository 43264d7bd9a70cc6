/*
 * Runs the whole client without a window against a scripted server and checks both ends: the
 * messages the server recorded and the resources left in the client's world. HeadlessClient sets
 * up the app with its login data, then run_until pumps frames until a condition holds, since the
 * app advances only through update(). The server is created before its client, which needs the
 * address, and so outlives it.
 */
#include "app/client_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dev/dev_switches.h"
#include "engine/assets/asset_plugin.h"
#include "engine/scene/scene_spawner.h"
#include "engine/time/time.h"
#include "engine/window/window_plugin.h"
#include "net/net_client.h"
#include "state/app_state.h"
#include "state/client_state.h"
#include "state/session.h"
#include "test_server.h"
#include "ui/hud/chat_log.h"
#include "ui/hud/hud_flags.h"

namespace client {
namespace {

using game::ClientMessage;
using test_server::TestServer;

// The client without a window (and without an asset folder), logging in by itself against the scripted
// server.
struct HeadlessClient {
    engine::App app;

    // Credentials are "account:password" with an optional third part naming the character:
    // "bo:pw:Zed" plays Zed, while "ann:pw" names none and ends up with a new character called
    // Prof.
    explicit HeadlessClient(const TestServer& server, std::string credentials) {
        add_core_engine(app, std::nullopt);
        app.add_plugins(engine::input_plugin);
        app.add_plugins(engine::AssetPlugin{"no_assets_here"}, engine::scene_plugin);
        Options options;
        // High enough that the frame limiter adds no real wait: a second split in 100000 is 10
        // microseconds a frame.
        options.frame_limit = 100000;
        add_client(app, options);
        app.insert_resource(AutoLogin{server.address(), parse_autologin(credentials)});
        // Each update counts as a sixtieth of a second however long it really took, so a slow
        // machine does not change the simulated steps.
        app.insert_resource(engine::ManualTimeStep{1.0 / 60.0});
    }

    AppState state() { return app.world().resource<engine::State<AppState>>().current; }

    // Runs frames until `done` holds; gives up after a generous time so a loaded machine still passes.
    bool run_until(const std::function<bool()>& done) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            app.update();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
};

TEST(ClientApp, auto_login_reaches_the_world_and_a_lost_connection_returns_to_join_server) {
    TestServer server;
    HeadlessClient client(server, "ann:pw");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Game; }))
        << to_text(client.state());

    const auto received = server.received();
    // At least five, not exactly, because the client may send more once in the game; stopping here
    // also keeps the indexing below in range.
    ASSERT_GE(received.size(), 5u);
    EXPECT_EQ(received[0], ClientMessage(ClientMessage::CreateAccount{"ann", "pw"}));
    EXPECT_EQ(received[1], ClientMessage(ClientMessage::Login{"ann", "pw"}));
    EXPECT_EQ(received[2], ClientMessage(ClientMessage::ListCharacters{}));
    EXPECT_EQ(received[3], ClientMessage(ClientMessage::CreateCharacter{"Prof", "Warrior"}));
    EXPECT_EQ(received[4], ClientMessage(ClientMessage::SelectCharacter{"Prof"}));

    auto& world = client.app.world();
    // The Game state alone does not prove that world data has arrived, so wait for the second
    // revision before reading the snapshot.
    ASSERT_TRUE(client.run_until([&] { return world.resource<WorldState>().rev >= 2; }));
    const Session& session = world.resource<Session>();
    EXPECT_EQ(session.character, "Prof");
    EXPECT_TRUE(world.resource<WorldState>().snapshot.characters.contains(session.char_key()));
    EXPECT_TRUE(world.resource<PlayerData>().inventory.has_value());
    EXPECT_FALSE(world.resource<ChatLog>().lines.empty());

    server.drop_connections();
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::JoinServer; }));
    EXPECT_EQ(world.resource<Session>().status, "Disconnected: Connection lost");
    EXPECT_FALSE(world.resource<NetClient>().connected);
}

TEST(ClientApp, an_existing_character_is_selected_without_creating_one) {
    TestServer server;
    {
        // The inner scope destroys the first client before the second logs in, while the server
        // lives on and keeps the character.
        HeadlessClient first(server, "bo:pw:Zed");
        ASSERT_TRUE(first.run_until([&] { return first.state() == AppState::Game; }));
    }
    const size_t before = server.received().size();
    HeadlessClient again(server, "bo:pw:Zed");
    ASSERT_TRUE(again.run_until([&] { return again.state() == AppState::Game; }));
    const auto received = server.received();
    std::vector<ClientMessage> second_run(received.begin() + static_cast<std::ptrdiff_t>(before),
                                          received.end());
    // Exactly these four, in order: the account request is repeated though the account exists, and
    // no CreateCharacter follows the list.
    EXPECT_THAT(second_run, ::testing::ElementsAre(ClientMessage(ClientMessage::CreateAccount{"bo", "pw"}),
                                                   ClientMessage(ClientMessage::Login{"bo", "pw"}),
                                                   ClientMessage(ClientMessage::ListCharacters{}),
                                                   ClientMessage(ClientMessage::SelectCharacter{"Zed"})));
}

TEST(ClientApp, a_wrong_protocol_version_ends_on_join_server_with_the_mismatch_text) {
    TestServer server(test_server::ServerConfig{0, test_server::Fault::WrongVersion});
    HeadlessClient client(server, "cy:pw");
    auto& world = client.app.world();
    // Stops at the first status text of any kind, so the mismatch must be the first one set.
    ASSERT_TRUE(client.run_until([&] { return !world.resource<Session>().status.empty(); }));
    EXPECT_EQ(world.resource<Session>().status,
              "Disconnected: Version mismatch (server 0.18.9, client 0.19.0) \u2014 update the client");
    EXPECT_FALSE(world.resource<NetClient>().connected);
    EXPECT_EQ(world.resource<Session>().characters_rev, 0u) << "the LoginOk after it was dropped";
}

}  // namespace
}  // namespace client
