#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

// A frame on the stream is a 4-byte big-endian payload length followed by the payload.
inline constexpr size_t FRAME_HEADER_SIZE = 4;

// The payload length a frame header announces.
inline uint32_t frame_length(std::span<const uint8_t, FRAME_HEADER_SIZE> header) {
    return (uint32_t{header[0]} << 24) | (uint32_t{header[1]} << 16) | (uint32_t{header[2]} << 8) |
           uint32_t{header[3]};
}

// Appends the header and the payload to `out`.
inline void append_frame(std::vector<uint8_t>& out, std::span<const uint8_t> payload) {
    const auto len = static_cast<uint32_t>(payload.size());
    const size_t at = out.size();
    out.resize(at + FRAME_HEADER_SIZE + payload.size());
    for (size_t i = 0; i < FRAME_HEADER_SIZE; ++i) out[at + i] = static_cast<uint8_t>(len >> (24 - 8 * i));
    std::copy(payload.begin(), payload.end(),
              out.begin() + static_cast<std::ptrdiff_t>(at + FRAME_HEADER_SIZE));
}

}  // namespace game
