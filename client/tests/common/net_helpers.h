#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "net/net_client.h"
#include "test_server.h"

namespace client::testing {

// Drives the connection like the frame loop does until `done` holds or the time is up.
inline bool poll_until(NetClient& net, const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return test_server::TestServer::wait_until(
        [&] {
            net_poll(net);
            return done();
        },
        limit);
}

inline bool connect_to(NetClient& net, const test_server::TestServer& server) {
    net.connect(server.address());
    return poll_until(net, [&] { return net.connected || net.last_error.has_value(); }) && net.connected;
}

}  // namespace client::testing
