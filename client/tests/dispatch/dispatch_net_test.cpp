/*
 * Runs dispatch_net inside a real engine App to check what the plain dispatcher tests cannot:
 * change flags, state transitions and a live connection. DispatchApp registers the resources and
 * chains an observer behind dispatch_net, and frame() feeds the inbox, runs one update and returns
 * what the observer noted. The last test adds net_poll_system, so messages come from a test server
 * instead.
 */
#include "dispatch/dispatch_net.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "common/net_helpers.h"
#include "net/net_poll_system.h"
#include "test_server.h"

namespace client {
namespace {

using game::ServerMessage;

// Overwritten by observe() in every update, so it describes the latest frame only.
struct Seen {
    bool chat_changed = false;
    bool world_changed = false;
    size_t fx = 0;
};

// Runs after dispatch_net in the same frame and notes what it saw.
void observe(engine::Res<ChatLog> chat, engine::Res<WorldState> world, engine::MessageReader<FxEvent> fx,
             engine::ResMut<Seen> seen) {
    seen->chat_changed = chat.is_changed();
    seen->world_changed = world.is_changed();
    seen->fx = fx.read().size();
}

struct DispatchApp {
    engine::App app;
    DispatchApp() {
        app.init_state(AppState::Intro);
        app.init_resource<NetClient>();
        app.init_resource<Session>();
        app.init_resource<WorldState>();
        app.init_resource<PlayerData>();
        app.init_resource<ChatLog>();
        app.init_resource<ChatExtras>();
        app.init_resource<GatherProgress>();
        app.init_resource<DepletedNodes>();
        app.init_resource<TextFocus>();
        app.init_resource<HudFlags>();
        app.init_resource<AdminAccounts>();
        app.init_resource<VendorShop>();
        app.init_resource<HouseChestState>();
        app.init_resource<CorpseLootState>();
        app.init_resource<Seen>();
        app.add_message<FxEvent>();
        // Chained, because an observer running first would report the changes one frame late.
        app.add_systems(engine::Schedule::Update,
                        engine::chain(engine::system<dispatch_net>(), engine::system<observe>()));
        app.update();  // first runs see everything as changed
    }
    // Appends to the inbox rather than replacing it, and returns a copy, so results of earlier
    // frames stay comparable.
    Seen frame(std::vector<ServerMessage> messages) {
        auto& inbox = app.world().resource_mut<NetClient>().inbox;
        for (auto& m : messages) inbox.push_back(std::move(m));
        app.update();
        return app.world().resource<Seen>();
    }
    AppState state() { return app.world().resource<engine::State<AppState>>().current; }
};

TEST(DispatchNet, only_what_a_message_wrote_is_flagged_changed) {
    DispatchApp d;
    Seen idle = d.frame({});
    EXPECT_FALSE(idle.chat_changed);
    EXPECT_FALSE(idle.world_changed);

    // A default snapshot is a partial one. Merely taking the chat mutably for every message would
    // flag it as changed and fail this test.
    Seen partial = d.frame({ServerMessage::WorldState{}, ServerMessage::Xp{3, {1, 2}}});
    EXPECT_TRUE(partial.world_changed);
    EXPECT_FALSE(partial.chat_changed) << "a partial snapshot leaves the chat alone";
    EXPECT_EQ(partial.fx, 1u);

    Seen chat = d.frame({ServerMessage::Chat{"a", "b", 1, false}});
    EXPECT_TRUE(chat.chat_changed);
    EXPECT_FALSE(chat.world_changed);
}

TEST(DispatchNet, requested_moves_take_effect_at_the_next_transition) {
    DispatchApp d;
    d.app.world().resource_mut<engine::NextState<AppState>>().set(AppState::Login);
    // An empty frame lets the engine apply the requested state before the test goes on.
    d.frame({});
    ASSERT_EQ(d.state(), AppState::Login);
    // This frame only requests the move; the empty frame after it carries it out.
    d.frame({ServerMessage::LoginOk{{}, false, 2}});
    d.frame({});
    EXPECT_EQ(d.state(), AppState::Characters);

    d.app.world().resource_mut<NetClient>().last_error = "Connection lost";
    // The first frame turns the error into a status and a request, the second one changes the
    // state.
    d.frame({});
    d.frame({});
    EXPECT_EQ(d.state(), AppState::JoinServer);
    EXPECT_EQ(d.app.world().resource<Session>().status, "Disconnected: Connection lost");
}

TEST(DispatchNet, the_frame_loop_keeps_running_under_a_flooding_server) {
    test_server::TestServer server(test_server::ServerConfig{0, test_server::Fault::Flood});
    DispatchApp d;
    // Polling has to come before dispatching, or messages would wait in the inbox until the next
    // frame and the empty-inbox check below would fail.
    d.app.add_systems(engine::Schedule::Update, engine::system<net_poll_system>().before(dispatch_net));
    NetClient& net = d.app.world().resource_mut<NetClient>();
    ASSERT_TRUE(testing::connect_to(net, server));
    // Gives the server time to pile up messages before the first frame polls.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    for (int frame = 0; frame < 30; ++frame) d.frame({});
    const auto& world = d.app.world();
    EXPECT_TRUE(world.resource<NetClient>().connected);
    EXPECT_TRUE(world.resource<NetClient>().inbox.empty()) << "each frame applies what its poll took";
    EXPECT_EQ(world.resource<Session>().status, "Password changed.");
    // Both lists sitting exactly at the limit shows that the flood reached it and that trimming
    // kept up.
    EXPECT_EQ(world.resource<ChatLog>().lines.size(), CHAT_BACKLOG_LIMIT);
    EXPECT_EQ(world.resource<ChatExtras>().lines.size(), CHAT_BACKLOG_LIMIT);
}

}  // namespace
}  // namespace client
