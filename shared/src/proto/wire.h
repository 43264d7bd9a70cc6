#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "proto/client_message.h"
#include "proto/server_message.h"
#include "proto/wire_error.h"

namespace game {

// A decoded message and the number of payload bytes it took; bytes after it were not examined.
template <class Message>
struct Decoded {
    Message message;
    size_t used = 0;
};

template <class Message>
using DecodeResult = std::variant<Decoded<Message>, WireError>;

// What the client sends and receives.
std::vector<uint8_t> encode_client_message(const ClientMessage& message);
DecodeResult<ServerMessage> decode_server_message(std::span<const uint8_t> payload);

// The server's direction, for the scripted test server, the fuzz corpus and the benchmarks.
std::vector<uint8_t> encode_server_message(const ServerMessage& message);
DecodeResult<ClientMessage> decode_client_message(std::span<const uint8_t> payload);

}  // namespace game
