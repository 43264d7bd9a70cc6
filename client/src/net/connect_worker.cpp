/*
 * Opens a TCP connection on a detached thread, so that name lookup and connection attempts do not
 * block the caller. Worker and client share a ChannelState: the worker leaves a ConnectOutcome
 * there, and each side marks under the lock when it is gone. Those marks decide who closes a
 * socket that nobody collected. A failure is an outcome with fd -1 and a message.
 */
#include "net/connect_worker.h"

#include <charconv>
#include <thread>

#include <unistd.h>

#include "crashlog/crash_hook.h"
#include "engine/app/signal_stack.h"
#include "vo_asio.h"

namespace client {
namespace {

using asio::ip::tcp;

ConnectOutcome connect_any(const std::string& address) {
    const auto hp = split_host_port(address);
    if (!hp) return {-1, 0, "invalid socket address"};
    asio::io_context io;
    tcp::resolver resolver(io);
    asio::error_code ec;
    // Blocks until the lookup ends; numeric_service means the port is not looked up by name.
    const auto endpoints = resolver.resolve(hp->host, hp->port, tcp::resolver::numeric_service, ec);
    if (ec) return {-1, 0, ec.message()};

    std::string last_error = "no addresses resolved";
    for (const auto& entry : endpoints) {
        tcp::socket socket(io);
        // Still empty after run_for if the handler has not run, which is how a timeout is told
        // from a failed attempt.
        std::optional<asio::error_code> outcome;
        socket.async_connect(entry.endpoint(), [&](const asio::error_code& e) { outcome = e; });
        // A context that has run out of work stays stopped, so without the restart the next
        // address would not be tried.
        io.restart();
        io.run_for(ADDRESS_CONNECT_TIMEOUT);
        if (!outcome) {
            socket.close(ec);
            io.restart();
            io.run();  // lets the cancelled handler finish before the socket goes
            last_error = "connection timed out";
            continue;
        }
        if (*outcome) {
            last_error = outcome->message();
            continue;
        }
        const int family = entry.endpoint().protocol().family();
        // Hands the descriptor to the caller; otherwise the socket's destructor would close it.
        const int fd = socket.release(ec);
        if (ec) return {-1, 0, ec.message()};
        return {fd, family, {}};
    }
    return {-1, 0, last_error};
}

void run_worker(std::shared_ptr<ChannelState> state, std::string address) {
    const engine::SignalStack signal_stack;
    ConnectOutcome outcome;
    try {
        outcome = connect_any(address);
    } catch (...) {
        // Ends without a result; the client reports "connect worker died".
        std::lock_guard guard(state->lock);
        state->sender_gone = true;
        return;
    }
    std::lock_guard guard(state->lock);
    state->sender_gone = true;
    // The receiver left first, so no one will take the result and the worker closes the socket
    // itself.
    if (state->receiver_gone) {
        if (outcome.fd >= 0) ::close(outcome.fd);
        return;
    }
    state->result = std::move(outcome);
}

}  // namespace

void ConnectChannelCloser::operator()(ConnectChannel* channel) const {
    {
        // Setting receiver_gone and checking the result under one lock leaves no gap: either the
        // result is here and is closed, or the worker sees the mark and closes it.
        std::lock_guard guard(channel->state->lock);
        channel->state->receiver_gone = true;
        if (channel->state->result && channel->state->result->fd >= 0) {
            ::close(channel->state->result->fd);
            channel->state->result.reset();
        }
    }
    // Outside the locked block, because this may drop the last reference to the state that holds
    // the mutex.
    delete channel;
}

std::optional<HostPort> split_host_port(const std::string& address) {
    // The last colon, so an IPv6 host stays whole: "[::1]:7000" gives host "::1" and port "7000".
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string host = address.substr(0, colon);
    std::string port = address.substr(colon + 1);
    uint16_t value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole port must be digits that fit 16 bits, so "70000" and "80x" are refused.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size()) return std::nullopt;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return HostPort{std::move(host), std::move(port)};
}

std::unique_ptr<ConnectChannel, ConnectChannelCloser> start_connect_worker(std::string address) {
    auto state = std::make_shared<ChannelState>();
    try {
        // The thread has its own shared_ptr to the state, so it may outlive the returned channel.
        std::thread(run_worker, state, std::move(address)).detach();
    } catch (const std::system_error&) {
        crashlog::panic("failed to spawn connect worker");
    }
    return std::unique_ptr<ConnectChannel, ConnectChannelCloser>(new ConnectChannel{std::move(state)});
}

}  // namespace client
