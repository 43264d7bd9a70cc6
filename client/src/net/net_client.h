#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proto/client_message.h"
#include "proto/server_message.h"

namespace client {

inline constexpr size_t MAX_PAYLOAD = 1'048'576;
inline constexpr size_t MAX_READ_BUF = MAX_PAYLOAD + 4;
inline constexpr size_t MAX_PENDING_OUT = 1'048'576;
inline constexpr size_t READ_CHUNK = 8192;

// What one poll may take in, so that a server sending without pause cannot hold the frame: bytes read from
// the socket (four realistic full snapshots) and frames decoded (a hundred times a busy frame's share).
// The rest waits in the socket, or already read in read_buf, for the next frame.
inline constexpr size_t POLL_READ_BUDGET = 1'048'576;
inline constexpr size_t POLL_FRAME_BUDGET = 1024;
// The inbox takes no more once it holds this many messages or this much decoded memory; reading resumes
// when the dispatcher has emptied it. Every frame empties it, so only a stalled dispatcher meets these.
inline constexpr size_t INBOX_MESSAGE_LIMIT = 4096;
inline constexpr size_t INBOX_MEMORY_LIMIT = 32u << 20;
inline constexpr std::chrono::seconds CONNECT_TIME_LIMIT{10};
inline constexpr std::chrono::seconds ADDRESS_CONNECT_TIMEOUT{4};

// The receiving end of a connection attempt's channel and the live socket; defined with the code that
// uses them, so that this header stays free of socket headers.
struct ConnectChannel;
struct NetSocket;
struct ConnectChannelCloser {
    void operator()(ConnectChannel* channel) const;
};
struct NetSocketCloser {
    void operator()(NetSocket* socket) const;
};

// The connection to the game server: a background connect, a non-blocking socket, received bytes not yet
// cut into frames, framed bytes not yet written, and decoded messages waiting for the dispatcher.
struct NetClient {
    std::unique_ptr<ConnectChannel, ConnectChannelCloser> connect_rx;
    std::vector<uint8_t> read_buf;
    std::vector<uint8_t> outbox;
    std::vector<game::ServerMessage> inbox;
    size_t inbox_memory = 0;  // decoded memory taken into the inbox since it was last found empty
    std::optional<std::string> last_error;
    std::optional<std::chrono::steady_clock::time_point> connect_started;
    std::unique_ptr<NetSocket, NetSocketCloser> socket;
    bool connecting = false;
    bool connected = false;

    // Starts a new attempt at "host:port" and returns at once; a live connection gets the goodbye first.
    void connect(std::string_view address);
    // True when written or queued; false without a socket (the message is lost) or when the flush failed.
    bool send(const game::ClientMessage& message);
    bool flush_outbox();
    // Says goodbye when connected and drops everything of the connection but the inbox and last error.
    void disconnect();
};

// One step per frame: takes a finished connection attempt, or writes pending bytes and reads and decodes
// what arrived, within the poll's budgets.
void net_poll(NetClient& net, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

}  // namespace client
