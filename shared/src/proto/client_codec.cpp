/*
 * Fixes the generic wire codec to ClientMessage in both directions; the caller's memory budget
 * passes through unchanged.
 */
#include "proto/wire.h"
#include "proto/wire_codec.h"

namespace game {

std::vector<uint8_t> encode_client_message(const ClientMessage& message) {
    return encode_message(message);
}

DecodeResult<ClientMessage> decode_client_message(std::span<const uint8_t> payload, size_t memory_budget) {
    return decode_message<ClientMessage>(payload, memory_budget);
}

}  // namespace game
