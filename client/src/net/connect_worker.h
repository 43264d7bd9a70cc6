#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "net/net_client.h"

namespace client {

// What a connection attempt ends with: a connected stream (an open descriptor and its address family) or
// the error text.
struct ConnectOutcome {
    int fd = -1;
    int family = 0;
    std::string error;
};

// Shared by the worker (sending end) and the client (receiving end). Each end marks when it is gone; the
// last one to leave closes a stream nobody took.
struct ChannelState {
    std::mutex lock;
    std::optional<ConnectOutcome> result;
    bool sender_gone = false;
    bool receiver_gone = false;
};

struct ConnectChannel {
    std::shared_ptr<ChannelState> state;
};

// Starts the detached worker that resolves `address`, connects and sends one outcome.
std::unique_ptr<ConnectChannel, ConnectChannelCloser> start_connect_worker(std::string address);

struct HostPort {
    std::string host;
    std::string port;
};
// Splits "host:port" at the last colon, "[v6]:port" included. Nothing when there is no valid port.
std::optional<HostPort> split_host_port(const std::string& address);

}  // namespace client
