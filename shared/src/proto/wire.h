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

// A decoded message, the number of payload bytes it took (bytes after it were not examined) and the memory
// it was charged: its own size and every element, entry and text it holds.
template <class Message>
struct Decoded {
    Message message;
    size_t used = 0;
    size_t memory = 0;
};

// The memory one decoded message may take. A realistic full snapshot takes about three times its payload,
// so even a largest payload of 1 MiB stays far below; a hostile one (a megabyte of empty slots is eighty)
// ends in an error instead.
inline constexpr size_t DECODE_MEMORY_BUDGET = 16u << 20;

template <class Message>
using DecodeResult = std::variant<Decoded<Message>, WireError>;

// What the client sends and receives.
std::vector<uint8_t> encode_client_message(const ClientMessage& message);
DecodeResult<ServerMessage> decode_server_message(std::span<const uint8_t> payload,
                                                  size_t memory_budget = DECODE_MEMORY_BUDGET);

// The server's direction, for the scripted test server, the fuzz corpus and the benchmarks.
std::vector<uint8_t> encode_server_message(const ServerMessage& message);
DecodeResult<ClientMessage> decode_client_message(std::span<const uint8_t> payload,
                                                  size_t memory_budget = DECODE_MEMORY_BUDGET);

}  // namespace game
