#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "proto/client_message.h"
#include "proto/server_message.h"

namespace test_server {

// Ways to break the conversation on purpose, each starting right after a connection is accepted.
enum class Fault : uint8_t {
    None,
    WrongVersion,        // ConnectOk names "0.18.9"
    OversizedFrame,      // a length field of 1,048,577
    UndecodablePayload,  // a frame whose payload is no server message
    CloseMidFrame,       // half a frame, then the connection closes
    Stall,               // never reads nor writes
    Flood,               // after the greeting, tiny frames (PasswordChangeOk) without pause
};

struct ServerConfig {
    uint16_t port = 0;  // 0: an ephemeral port, see TestServer::port
    Fault fault = Fault::None;
    bool account_creation_open = true;
    std::chrono::milliseconds tick_interval{100};
};

struct ServerCore;

// A scripted game server on 127.0.0.1, served by its own thread until destroyed.
class TestServer {
  public:
    explicit TestServer(ServerConfig config = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    uint16_t port() const;
    std::string address() const;

    // Everything decoded from clients so far, in arrival order.
    std::vector<game::ClientMessage> received() const;
    size_t connections_accepted() const;
    // Sends to every open connection: a message, or raw bytes exactly as given.
    void push(const game::ServerMessage& message);
    void push_raw(std::vector<uint8_t> bytes);
    // Closes every open connection.
    void drop_connections();

    // Polls `done` until it holds or the time is up.
    static bool wait_until(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(10));

  private:
    // Handlers hold plain pointers to it: the server thread ends before it goes.
    std::unique_ptr<ServerCore> core_;
};

}  // namespace test_server
