#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostile.h"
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
    CloseOnLogin,        // closes the connection when a login or an account creation arrives
    Flood,               // after the greeting, tiny frames (PasswordChangeOk) without pause
};

struct ServerConfig {
    uint16_t port = 0;  // 0: an ephemeral port, see TestServer::port
    Fault fault = Fault::None;
    bool account_creation_open = true;
    std::chrono::milliseconds tick_interval{100};
    // Accounts that exist from the start with administrator rights: name and password.
    std::map<std::string, std::string> admins{};
    // The classes every character list unlocks.
    std::vector<std::string> unlocked_classes{"Warrior", "Rogue", "Priest"};
    // Once a character is in the world, each tick adds a hostile stream (see hostile.h).
    std::optional<HostileConfig> hostile{};
};

// A malformed frame the hostile stream sent; nothing follows it on its connection. The client may have said
// goodbye before it could read it.
struct MalformedFrame {
    std::vector<uint8_t> bytes;
    size_t connection = 0;  // in accepting order, from 0
    bool client_left_first = false;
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
    std::vector<MalformedFrame> malformed_frames() const;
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
