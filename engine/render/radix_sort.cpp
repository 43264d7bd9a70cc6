/*
 * Sorts entries by a 16-byte key, one byte per pass from least to most significant. One scan finds
 * the bytes that differ, a second counts their values, and each pass then scatters the entries
 * into a scratch buffer and swaps.
 */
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
    // Only the bytes where some key differs from the first need a pass.
    std::uint64_t high_differs = 0;
    std::uint64_t low_differs = 0;
    for (const SortEntry& e : entries) {
        high_differs |= e.high ^ entries[0].high;
        low_differs |= e.low ^ entries[0].low;
    }
    std::array<std::size_t, kKeyBytes> passes{};
    std::size_t pass_count = 0;
    for (std::size_t b = 0; b < kKeyBytes; ++b) {
        const std::uint64_t differs = b < 8 ? low_differs >> (8 * b) : high_differs >> (8 * (b - 8));
        if ((differs & 0xff) != 0) passes[pass_count++] = b;
    }
    if (pass_count == 0) return;
    std::vector<std::array<std::uint32_t, 256>> counts(pass_count);
    for (const SortEntry& e : entries) {
        // Passes move entries but never change keys, so all the counts can be taken up front.
        for (std::size_t p = 0; p < pass_count; ++p) ++counts[p][key_byte(e, passes[p])];
    }
    std::vector<SortEntry> scratch(n);
    for (std::size_t p = 0; p < pass_count; ++p) {
        std::uint32_t next = 0;
        // Turns counts into start offsets: 2, 0, 3 become 0, 2, 2.
        for (std::uint32_t& c : counts[p]) next += std::exchange(c, next);
        // Entries with equal bytes land in input order, which preserves the order made by earlier
        // passes.
        for (const SortEntry& e : entries) scratch[counts[p][key_byte(e, passes[p])]++] = e;
        entries.swap(scratch);
    }
}

}  // namespace engine
