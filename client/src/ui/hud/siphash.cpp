/*
 * Hashes a byte span to 64 bits: the key seeds four words, eight-byte blocks are absorbed in
 * order, and three closing rounds precede the final fold.
 */
#include "ui/hud/siphash.h"

#include <bit>

namespace client {

namespace {

struct SipState {
    uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    // The round must run between the two XORs; reordering them changes every hash.
    void absorb(uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

// Needs n <= 8, since a larger shift is undefined; bytes 01 02 give 0x0201, and n = 0 gives 0
// without reading p.
uint64_t load_le(const uint8_t* p, size_t n) {
    uint64_t word = 0;
    for (size_t i = 0; i < n; ++i) word |= static_cast<uint64_t>(p[i]) << (8 * i);
    return word;
}

}  // namespace

uint64_t siphash13(std::span<const uint8_t> bytes, uint64_t k0, uint64_t k1) {
    SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
               k1 ^ 0x7465646279746573ULL};
    // For 11 bytes this is 8, leaving 3 for the tail; at most 7 remain, so the top byte is free
    // for the length.
    const size_t whole = bytes.size() / 8 * 8;
    for (size_t i = 0; i < whole; i += 8) s.absorb(load_le(bytes.data() + i, 8));
    // The last block holds the remaining bytes and the length's low byte at the top.
    s.absorb(load_le(bytes.data() + whole, bytes.size() - whole) | static_cast<uint64_t>(bytes.size()) << 56);
    s.v2 ^= 0xff;
    for (int i = 0; i < 3; ++i) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace client
