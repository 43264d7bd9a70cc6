/*
 * Binds the codec templates to ServerMessage, so callers need only wire.h; a WireError thrown
 * while decoding is returned as a value.
 */
#include "proto/wire.h"
#include "proto/wire_codec.h"

namespace game {

std::vector<uint8_t> encode_server_message(const ServerMessage& message) {
    return encode_message(message);
}

DecodeResult<ServerMessage> decode_server_message(std::span<const uint8_t> payload, size_t memory_budget) {
    return decode_message<ServerMessage>(payload, memory_budget);
}

}  // namespace game
