#pragma once

#include <cstdint>
#include <span>

namespace client {

// SipHash-1-3 of the bytes under the 128-bit key (k0, k1): one compression and three finalisation rounds.
// Quick for short inputs; a change detector, not a secure MAC.
uint64_t siphash13(std::span<const uint8_t> bytes, uint64_t k0 = 0, uint64_t k1 = 0);

}  // namespace client
