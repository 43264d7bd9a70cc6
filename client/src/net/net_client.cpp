/*
 * Drives the client's server connection without blocking the frame. connect() hands the address to
 * a background worker; net_poll then either checks that attempt or, once connected, cuts leftover
 * frames, flushes queued output and reads until the socket is empty or a budget is spent. Decoded
 * messages gather in a local batch and reach the inbox through deliver(). A lost connection leaves
 * its reason in last_error, while its buffers stay until the next connect() or disconnect() clears
 * them.
 */
#include "net/net_client.h"

#include <algorithm>
#include <iterator>
#include <span>

#include <fmt/format.h>
#include <unistd.h>

#include "net/connect_worker.h"
#include "net/frame_cutter.h"
#include "proto/framing.h"
#include "proto/wire.h"
#include "vo_asio.h"

namespace client {

using asio::ip::tcp;

struct NetSocket {
    asio::io_context io;
    // Declared after io because it is built on it and must be destroyed before it.
    tcp::socket socket{io};
};

void NetSocketCloser::operator()(NetSocket* s) const {
    asio::error_code ec;
    s->socket.close(ec);
    delete s;
}

namespace {

void lose_connection(NetClient& net, std::string error) {
    net.socket.reset();
    net.connected = false;
    net.last_error = std::move(error);
}

// Drops the socket, the attempt and the buffers; the inbox and the last error stay.
void drop_connection(NetClient& net) {
    net.socket.reset();
    net.connecting = false;
    net.connected = false;
    net.connect_rx.reset();
    net.connect_started.reset();
    net.read_buf.clear();
    net.outbox.clear();
}

// Nothing yet, or the attempt's outcome.
std::optional<ConnectOutcome> poll_attempt(NetClient& net) {
    if (!net.connect_rx) return ConnectOutcome{-1, 0, "connect lost"};
    auto& state = *net.connect_rx->state;
    std::lock_guard guard(state.lock);
    // Taking the result out leaves the slot empty, so the descriptor has one owner. It is tested
    // before sender_gone because a worker that has delivered its outcome may already have left.
    if (state.result) return std::exchange(state.result, std::nullopt);
    if (state.sender_gone) return ConnectOutcome{-1, 0, "connect worker died"};
    return std::nullopt;
}

void poll_connecting(NetClient& net, std::chrono::steady_clock::time_point now) {
    auto outcome = poll_attempt(net);
    const bool too_late = net.connect_started && now - *net.connect_started > CONNECT_TIME_LIMIT;
    if (!outcome && !too_late) return;
    net.connecting = false;
    net.connect_rx.reset();
    // The time limit wins even over an outcome that arrives in the same poll, so a descriptor
    // taken from the channel has to be closed here.
    if (too_late) {
        net.last_error = "connection timed out";
        if (outcome && outcome->fd >= 0) ::close(outcome->fd);
        return;
    }
    if (outcome->fd < 0) {
        net.last_error = std::move(outcome->error);
        return;
    }
    auto fresh = std::unique_ptr<NetSocket, NetSocketCloser>(new NetSocket);
    asio::error_code ec;
    const tcp protocol = outcome->family == AF_INET6 ? tcp::v6() : tcp::v4();
    fresh->socket.assign(protocol, outcome->fd, ec);
    if (!ec) fresh->socket.non_blocking(true, ec);
    if (ec) {
        // If assign failed, the descriptor still belongs to this function; if only non_blocking
        // failed, fresh already owns it and closes it on return.
        if (!fresh->socket.is_open()) ::close(outcome->fd);
        net.last_error = "socket setup failed";
        return;
    }
    fresh->socket.set_option(tcp::no_delay(true), ec);  // a failure only costs latency
    net.socket = std::move(fresh);
    net.connected = true;
}

// What this poll may still take into the inbox.
CutBudget inbox_room(NetClient& net) {
    if (net.inbox.empty()) net.inbox_memory = 0;
    // The inner min keeps the subtraction from wrapping when the inbox is over its limit. With
    // 4000 messages waiting, 96 remain, which then replaces the frame budget of 1024.
    const size_t messages = INBOX_MESSAGE_LIMIT - std::min(net.inbox.size(), INBOX_MESSAGE_LIMIT);
    return {std::min(POLL_FRAME_BUDGET, messages),
            INBOX_MEMORY_LIMIT - std::min(net.inbox_memory, INBOX_MEMORY_LIMIT)};
}

void deliver(NetClient& net, std::vector<game::ServerMessage>& batch, const CutBudget& start,
             const CutBudget& left) {
    net.inbox_memory += start.memory - left.memory;
    std::move(batch.begin(), batch.end(), std::back_inserter(net.inbox));
}

void poll_connected(NetClient& net) {
    const CutBudget start = inbox_room(net);
    CutBudget budget = start;
    std::vector<game::ServerMessage> batch;
    // Frames a spent budget left in read_buf come first.
    if (auto error = cut_frames(net.read_buf, batch, budget)) {
        // The batch is not delivered on a protocol error, so good frames cut earlier in the same
        // poll are dropped with it.
        lose_connection(net, fmt::format("Protocol error: {}", *error));
        return;
    }
    if (!net.flush_outbox()) {
        deliver(net, batch, start, budget);
        lose_connection(net, "Connection lost");
        return;
    }
    uint8_t chunk[READ_CHUNK];
    size_t read_budget = POLL_READ_BUDGET;
    while (!budget.spent() && read_budget > 0) {
        asio::error_code ec;
        // Capping the read by the remaining budget keeps read_budget from wrapping below zero;
        // full chunks use it up after 128 reads.
        const size_t n =
            net.socket->socket.read_some(asio::buffer(chunk, std::min(READ_CHUNK, read_budget)), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) break;
        if (ec == asio::error::interrupted) continue;
        if (ec || n == 0) {
            // Frames that arrived whole before the end are still the server's last words.
            deliver(net, batch, start, budget);
            lose_connection(net, "Connection lost");
            return;
        }
        read_budget -= n;
        net.read_buf.insert(net.read_buf.end(), chunk, chunk + n);
        // Cutting after every read keeps only the unfinished frame buffered, so a burst of frames
        // between two polls never counts against the limit.
        if (auto error = cut_frames(net.read_buf, batch, budget)) {
            lose_connection(net, fmt::format("Protocol error: {}", *error));
            return;
        }
        // With budget left, cutting has stopped at an unfinished frame, so the size is that of one
        // frame. With a spent budget whole frames may still wait here, and the size proves
        // nothing.
        if (!budget.spent() && net.read_buf.size() > MAX_READ_BUF) {
            lose_connection(net, "Connection lost");
            return;
        }
    }
    deliver(net, batch, start, budget);
}

}  // namespace

void NetClient::connect(std::string_view address) {
    last_error.reset();
    // Must come before the fields are set, because it resets the same connecting, connect_started
    // and connect_rx.
    disconnect();
    connecting = true;
    connect_started = std::chrono::steady_clock::now();
    connect_rx = start_connect_worker(std::string(address));
}

bool NetClient::send(const game::ClientMessage& message) {
    if (!socket) return false;
    // Appending behind bytes still pending keeps messages in order and never splits a partly
    // written frame.
    game::append_frame(outbox, game::encode_client_message(message));
    return flush_outbox();
}

bool NetClient::flush_outbox() {
    if (!socket) return false;
    size_t written = 0;
    bool ok = true;
    while (written < outbox.size()) {
        asio::error_code ec;
        const size_t n =
            socket->socket.write_some(asio::buffer(outbox.data() + written, outbox.size() - written), ec);
        if (ec == asio::error::interrupted) continue;
        if (ec == asio::error::would_block || ec == asio::error::try_again) {
            // A full socket is no failure until more than MAX_PENDING_OUT bytes are left waiting.
            ok = outbox.size() - written <= MAX_PENDING_OUT;
            break;
        }
        if (ec || n == 0) {
            ok = false;
            break;
        }
        written += n;
    }
    // Runs on failure too, so a later flush resumes at the first unwritten byte and sends nothing
    // twice.
    outbox.erase(outbox.begin(), outbox.begin() + static_cast<std::ptrdiff_t>(written));
    return ok;
}

void NetClient::disconnect() {
    // The goodbye gets one non-blocking write; whatever the socket does not accept is discarded
    // with the outbox.
    if (connected) send(game::ClientMessage::Logout{});
    drop_connection(*this);
}

void net_poll(NetClient& net, std::chrono::steady_clock::time_point now) {
    // A connection established in this poll is first read in the next one.
    if (net.connecting) {
        poll_connecting(net, now);
    } else if (net.connected) {
        poll_connected(net);
    }
}

}  // namespace client
