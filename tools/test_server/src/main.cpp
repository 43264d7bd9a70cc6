// Runs the scripted game server on 127.0.0.1 until interrupted: test_server [port]
// The account "admin" (password "admin") is an administrator.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "test_server.h"

namespace {
volatile std::sig_atomic_t stop_requested = 0;
void request_stop(int) {
    stop_requested = 1;
}
}  // namespace

int main(int argc, char** argv) {
    uint16_t port = 25000;
    if (argc > 1) {
        const long value = std::strtol(argv[1], nullptr, 10);
        if (value < 0 || value > 65535) {
            std::fprintf(stderr, "usage: test_server [port]\n");
            return 2;
        }
        port = static_cast<uint16_t>(value);
    }
    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
    test_server::ServerConfig config{port};
    config.admins = {{"admin", "admin"}};  // so that a local run can try the account screen
    test_server::TestServer server(config);
    std::printf("test_server listening on %s\n", server.address().c_str());
    std::fflush(stdout);
    while (!stop_requested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::printf("test_server: %zu messages received on %zu connections\n", server.received().size(),
                server.connections_accepted());
    return 0;
}
