/*
 * Runs NetClient against a TestServer that works on its own thread. connect() starts a worker,
 * net_poll later takes over its outcome, and further polls read bytes, cut them into frames and
 * fill the inbox, or close the connection and set last_error. Sending goes through an outbox with
 * a limit. As client and server run side by side, the tests poll or wait for a condition before
 * they check what the other side did.
 */
#include "net/net_client.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "vo_asio.h"

#include "common/net_helpers.h"
#include "net/connect_worker.h"
#include "proto/wire.h"
#include "test_server.h"

namespace client {
namespace {

using game::ClientMessage;
using game::ServerMessage;
using test_server::Fault;
using test_server::ServerConfig;
using test_server::TestServer;
using testing::connect_to;
using testing::poll_until;

TEST(NetClient, connects_exchanges_messages_and_says_goodbye) {
    TestServer server;
    NetClient net;
    net.connect(server.address());
    EXPECT_TRUE(net.connecting);
    EXPECT_FALSE(net.send(ClientMessage::Login{"early", "x"})) << "no socket while connecting";
    ASSERT_TRUE(poll_until(net, [&] { return net.connected; }));
    EXPECT_FALSE(net.connecting);
    EXPECT_TRUE(net.inbox.empty()) << "nothing is read in the frame the stream arrives";

    ASSERT_TRUE(poll_until(net, [&] { return !net.inbox.empty(); }));
    // The server greets without being asked, so the replies to later requests start at index 1.
    EXPECT_EQ(net.inbox[0], ServerMessage(ServerMessage::ConnectOk{"0.19.0", true}));

    EXPECT_TRUE(net.send(ClientMessage::CreateAccount{"ann", "pw"}));
    EXPECT_TRUE(net.send(ClientMessage::Login{"ann", "pw"}));
    // Nothing drains the inbox here: the greeting and two replies make three.
    ASSERT_TRUE(poll_until(net, [&] { return net.inbox.size() >= 3; }));
    EXPECT_TRUE(std::holds_alternative<ServerMessage::CreateAccountOk>(net.inbox[1].value));
    EXPECT_TRUE(std::holds_alternative<ServerMessage::LoginOk>(net.inbox[2].value));

    net.disconnect();
    EXPECT_FALSE(net.connected);
    // A disconnect that was asked for is not a failure, so no error is left behind.
    EXPECT_EQ(net.last_error, std::nullopt);
    EXPECT_EQ(net.inbox.size(), 3u) << "the inbox survives a disconnect";
    // The third message is the Logout that disconnect() sends by itself. The server reads on its
    // own thread, so its list can lag behind the client.
    ASSERT_TRUE(TestServer::wait_until([&] { return server.received().size() == 3; }));
    EXPECT_THAT(server.received(),
                ::testing::ElementsAre(ClientMessage(ClientMessage::CreateAccount{"ann", "pw"}),
                                       ClientMessage(ClientMessage::Login{"ann", "pw"}),
                                       ClientMessage(ClientMessage::Logout{})));
    EXPECT_FALSE(net.send(ClientMessage::Logout{}));
}

TEST(NetClient, a_new_connect_says_goodbye_to_the_old_connection) {
    TestServer server;
    NetClient net;
    ASSERT_TRUE(connect_to(net, server));
    // Planted by hand to show that connect() clears the error of an earlier connection.
    net.last_error = "stale";
    net.connect(server.address());
    EXPECT_EQ(net.last_error, std::nullopt);
    EXPECT_TRUE(net.connecting);
    EXPECT_FALSE(net.connected);
    ASSERT_TRUE(poll_until(net, [&] { return net.connected; }));
    ASSERT_TRUE(TestServer::wait_until([&] { return server.received().size() == 1; }));
    // This Logout was sent by the second connect() over the old socket before that was given up;
    // the test itself sends nothing.
    EXPECT_EQ(server.received()[0], ClientMessage(ClientMessage::Logout{}));
    // The client may see its connection before the server's thread has counted it.
    EXPECT_TRUE(TestServer::wait_until([&] { return server.connections_accepted() == 2u; }));
}

TEST(NetClient, broken_streams_close_with_their_error_text) {
    struct Case {
        Fault fault;
        std::string error;
    };
    // Errors found while cutting frames get the prefix "Protocol error: " before the cutter's own
    // text. A stream that ends gives the plain "Connection lost", even with half a frame received.
    const Case cases[] = {
        {Fault::OversizedFrame, "Protocol error: frame length over cap"},
        {Fault::UndecodablePayload,
         "Protocol error: undecodable frame (1 B): " + game::to_text(game::variant_out_of_range(34, 34))},
        {Fault::CloseMidFrame, "Connection lost"},
    };
    for (const auto& c : cases) {
        TestServer server(ServerConfig{0, c.fault});
        NetClient net;
        ASSERT_TRUE(connect_to(net, server));
        ASSERT_TRUE(poll_until(net, [&] { return net.last_error.has_value(); })) << c.error;
        EXPECT_EQ(net.last_error, c.error);
        EXPECT_FALSE(net.connected);
        // The socket must be released together with the flag, and send() then refuses.
        EXPECT_FALSE(net.socket);
        EXPECT_FALSE(net.send(ClientMessage::Logout{}));
    }
}

TEST(NetClient, a_zero_length_frame_is_undecodable_and_the_batch_is_dropped) {
    TestServer server;
    NetClient net;
    ASSERT_TRUE(connect_to(net, server));
    ASSERT_TRUE(poll_until(net, [&] { return !net.inbox.empty(); }));
    // Removes the greeting, so that the empty inbox at the end speaks for the pushed frames alone.
    net.inbox.clear();
    std::vector<uint8_t> bytes = {0, 0, 0, 1, 7, 0, 0, 0, 0};  // a good frame, then an empty one
    // Both frames go out in one push so that one poll can meet them together. Had the good one
    // been cut in an earlier poll, its message would already be in the inbox and would stay there.
    server.push_raw(bytes);
    ASSERT_TRUE(poll_until(net, [&] { return net.last_error.has_value(); }));
    EXPECT_EQ(net.last_error, "Protocol error: undecodable frame (0 B): UnexpectedEnd { additional: 1 }");
    EXPECT_TRUE(net.inbox.empty()) << "messages decoded before the bad frame in the same poll are dropped";
}

TEST(NetClient, bursts_beyond_the_buffer_limit_between_polls_are_fine) {
    TestServer server;
    NetClient net;
    ASSERT_TRUE(connect_to(net, server));
    ASSERT_TRUE(poll_until(net, [&] { return !net.inbox.empty(); }));
    net.inbox.clear();

    // A maximum-size frame followed by the start of the next one, then many small frames, all before
    // the client reads.
    ServerMessage::Chat big{"s", std::string(MAX_PAYLOAD - 10, 'x'), 1, false};
    ASSERT_EQ(game::encode_server_message(big).size(), MAX_PAYLOAD);
    server.push(big);
    constexpr int SMALL = 1500;
    for (int i = 0; i < SMALL; ++i) server.push(ServerMessage::Chat{"s", std::string(1000, 'y'), i, false});
    // The client does not poll during this pause, so the data has to wait in the buffers between
    // the two sides.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The second condition ends the wait early if the connection drops. Since nothing drains the
    // inbox, INBOX_MESSAGE_LIMIT must be at least 1501 for this count to be reached.
    ASSERT_TRUE(poll_until(
        net, [&] { return net.inbox.size() == SMALL + 1 || !net.connected; }, std::chrono::seconds(10)));
    EXPECT_TRUE(net.connected) << net.last_error.value_or("");
    ASSERT_EQ(net.inbox.size(), size_t{SMALL + 1});
    EXPECT_EQ(net.inbox[0], ServerMessage(big));
    // Times run from 0 to 1499, so the last one shows that the final small message stayed at the
    // end.
    EXPECT_EQ(std::get<ServerMessage::Chat>(net.inbox.back().value).time, SMALL - 1);
}

TEST(NetClient, a_flooding_server_gets_a_budget_per_poll_and_the_connection_lives_on) {
    TestServer server(ServerConfig{0, Fault::Flood});
    NetClient net;
    ASSERT_TRUE(connect_to(net, server));
    // Let the flood fill every buffer between the server and the client.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // Each poll returns with at most one budget of frames; the dispatcher empties the inbox in between.
    size_t full_polls = 0;
    for (int frame = 0; frame < 20; ++frame) {
        net_poll(net);
        ASSERT_LE(net.inbox.size(), POLL_FRAME_BUDGET);
        // The bound leaves room for one READ_CHUNK on top of MAX_READ_BUF, so the limit is not an
        // exact ceiling for the buffer.
        EXPECT_LE(net.read_buf.size(), MAX_READ_BUF + READ_CHUNK);
        full_polls += net.inbox.size() == POLL_FRAME_BUDGET ? 1 : 0;
        net.inbox.clear();
    }
    // More than half of the polls must be full rather than all 20, as the server's timing may
    // leave some of them short.
    EXPECT_GT(full_polls, 10u) << "the flood kept the budget busy";
    EXPECT_TRUE(net.connected) << net.last_error.value_or("");

    // Left undrained, the inbox stops at its limit and the rest waits; drained, reading resumes.
    for (int frame = 0; frame < 8; ++frame) net_poll(net);
    EXPECT_EQ(net.inbox.size(), INBOX_MESSAGE_LIMIT);
    net.inbox.clear();
    net_poll(net);
    // One poll after the drain already brings a full budget, which shows that the waiting frames
    // were kept.
    EXPECT_EQ(net.inbox.size(), POLL_FRAME_BUDGET);
    EXPECT_TRUE(net.connected);
    // The flood consists of this one message, so any other value would mean that the stream lost
    // its frame borders.
    EXPECT_TRUE(std::all_of(net.inbox.begin(), net.inbox.end(), [](const ServerMessage& m) {
        return m == ServerMessage(ServerMessage::PasswordChangeOk{});
    }));
}

TEST(NetClient, a_server_that_stops_reading_ends_the_connection_once_a_megabyte_waits) {
    TestServer server(ServerConfig{0, Fault::Stall});
    NetClient net;
    ASSERT_TRUE(connect_to(net, server));
    const ClientMessage::Chat line{std::string(100'000, 'z')};
    bool refused = false;
    // The system's socket buffers take the first lines, and after that the outbox grows until
    // send() refuses. The loop stops after 400 lines, about 40 million bytes, so it cannot run
    // forever.
    for (int i = 0; i < 400 && !refused; ++i) refused = !net.send(line);
    ASSERT_TRUE(refused);
    EXPECT_GT(net.outbox.size(), MAX_PENDING_OUT) << "the refused frame stays queued";
    // send() reports the overflow but does not close anything; the next net_poll does that and
    // sets the error.
    EXPECT_TRUE(net.connected);
    net_poll(net);
    EXPECT_FALSE(net.connected);
    EXPECT_EQ(net.last_error, "Connection lost");
}

TEST(NetClient, failed_attempts_leave_their_error) {
    uint16_t closed_port = 0;
    {
        asio::io_context io;
        // Port 0 lets the system pick a free port. The acceptor closes at the end of this block,
        // so nothing listens there and the attempt is refused.
        asio::ip::tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
        closed_port = probe.local_endpoint().port();
    }
    NetClient net;
    net.connect("127.0.0.1:" + std::to_string(closed_port));
    ASSERT_TRUE(poll_until(net, [&] { return !net.connecting; }));
    EXPECT_EQ(net.last_error, "Connection refused");
    EXPECT_FALSE(net.connected);

    // An address without a port also fails through the polled outcome, so callers have one place
    // to look for errors.
    net.connect("127.0.0.1");
    ASSERT_TRUE(poll_until(net, [&] { return !net.connecting; }));
    EXPECT_EQ(net.last_error, "invalid socket address");

    // Sets up by hand an attempt whose result can no longer arrive; net_poll must end it instead
    // of waiting on.
    net.connecting = true;
    net.connect_rx.reset();
    net_poll(net);
    EXPECT_EQ(net.last_error, "connect lost");
    EXPECT_FALSE(net.connecting);
}

// True once the worker of the running attempt has handed over its outcome.
bool attempt_finished(const NetClient& net) {
    std::lock_guard guard(net.connect_rx->state->lock);
    return net.connect_rx->state->result.has_value();
}

TEST(NetClient, the_time_limit_wins_even_over_a_stream_that_just_arrived) {
    TestServer server;
    NetClient net;
    net.connect(server.address());
    // Waits without polling, so the finished stream is still unclaimed when net_poll judges the
    // time.
    ASSERT_TRUE(TestServer::wait_until([&] { return attempt_finished(net); }));
    // The current time is passed in, so the limit can be tested to the millisecond without waiting
    // for it.
    net_poll(net, *net.connect_started + CONNECT_TIME_LIMIT);
    EXPECT_TRUE(net.connected) << "exactly the limit is not yet too long";

    net.connect(server.address());
    ASSERT_TRUE(TestServer::wait_until([&] { return attempt_finished(net); }));
    // One millisecond over the limit is enough to drop the stream, although it is ready to use.
    net_poll(net, *net.connect_started + CONNECT_TIME_LIMIT + std::chrono::milliseconds(1));
    EXPECT_EQ(net.last_error, "connection timed out");
    EXPECT_FALSE(net.connected);
    EXPECT_FALSE(net.connecting);
    EXPECT_FALSE(net.socket);
}

TEST(NetClient, disconnect_while_connecting_abandons_the_attempt_silently) {
    TestServer server;
    NetClient net;
    net.connect(server.address());
    net.disconnect();
    EXPECT_FALSE(net.connecting);
    // The worker is not stopped by disconnect(), so the server still sees a connection.
    ASSERT_TRUE(TestServer::wait_until([&] { return server.connections_accepted() == 1; }));
    // Gives the abandoned worker time to finish, so that a result wrongly kept would show up in
    // the next poll.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    net_poll(net);
    EXPECT_FALSE(net.connected);
    EXPECT_EQ(net.last_error, std::nullopt);
    // The client never took over the stream, so there is no Logout to send.
    EXPECT_TRUE(server.received().empty());
}

}  // namespace
}  // namespace client
