#include "engine/render/radix_sort.h"

#include <array>
#include <cstddef>
#include <utility>

namespace engine {

namespace {

constexpr std::size_t kKeyBytes = 16;

// Byte `b` of the key, counted from the least significant byte of `low`.
std::uint8_t key_byte(const SortEntry& e, std::size_t b) {
    return static_cast<std::uint8_t>((b < 8 ? e.low >> (8 * b) : e.high >> (8 * (b - 8))) & 0xff);
}

}  // namespace

void stable_radix_sort(std::vector<SortEntry>& entries) {
    const std::size_t n = entries.size();
    if (n < 2) return;
    // All counts in one read; a pass whose byte is the same everywhere is skipped.
    std::vector<std::array<std::uint32_t, 256>> counts(kKeyBytes);
    for (const SortEntry& e : entries) {
        for (std::size_t b = 0; b < kKeyBytes; ++b) ++counts[b][key_byte(e, b)];
    }
    std::vector<SortEntry> scratch(n);
    for (std::size_t b = 0; b < kKeyBytes; ++b) {
        std::array<std::uint32_t, 256>& count = counts[b];
        if (count[key_byte(entries[0], b)] == n) continue;
        std::uint32_t next = 0;
        for (std::uint32_t& c : count) next += std::exchange(c, next);
        for (const SortEntry& e : entries) scratch[count[key_byte(e, b)]++] = e;
        entries.swap(scratch);
    }
}

}  // namespace engine
