#include "engine/render/radix_sort.h"

#include <algorithm>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

namespace engine {
namespace {

std::vector<std::uint32_t> items_of(const std::vector<SortEntry>& entries) {
    std::vector<std::uint32_t> out;
    for (const SortEntry& e : entries) out.push_back(e.item);
    return out;
}

// Keys drawn from a few values in chosen bits, so that ties, shared bytes and both halves all occur.
std::vector<SortEntry> random_entries(std::mt19937_64& rng, std::size_t n, std::uint64_t high_mask,
                                      std::uint64_t low_mask) {
    std::vector<SortEntry> out(n);
    for (std::uint32_t i = 0; i < n; ++i) out[i] = {rng() & high_mask, rng() & low_mask, i};
    return out;
}

TEST(RadixSort, matches_stable_sort_on_random_keys) {
    struct Case {
        std::size_t size;
        std::uint64_t high_mask;
        std::uint64_t low_mask;
    };
    const Case cases[] = {
        {0, ~0ull, ~0ull},
        {1, ~0ull, ~0ull},
        {2, 0, 1},
        {1000, ~0ull, ~0ull},                                  // every byte differs
        {1000, 0x3ull, 0x0ull},                                // many ties: only their order tells
        {5000, 0xff00000007ull, 0x1f00000003ull},              // a few bits scattered over both halves
        {5000, 0x8000000000000000ull, 0x8000000000000001ull},  // the top and bottom bits
        {300, 0, 0},                                           // all equal: left as they were
    };
    std::mt19937_64 rng(7);
    for (const Case& c : cases) {
        std::vector<SortEntry> entries = random_entries(rng, c.size, c.high_mask, c.low_mask);
        std::vector<SortEntry> expected = entries;
        std::stable_sort(expected.begin(), expected.end(), [](const SortEntry& a, const SortEntry& b) {
            return std::tie(a.high, a.low) < std::tie(b.high, b.low);
        });
        stable_radix_sort(entries);
        EXPECT_EQ(items_of(entries), items_of(expected))
            << c.size << " entries, masks " << c.high_mask << " / " << c.low_mask;
    }
}

TEST(RadixSort, keeps_the_input_order_of_equal_keys_whatever_it_is) {
    std::vector<SortEntry> entries{{1, 0, 5}, {0, 2, 9}, {1, 0, 1}, {0, 2, 3}, {0, 1, 7}};
    stable_radix_sort(entries);
    EXPECT_EQ(items_of(entries), (std::vector<std::uint32_t>{7, 9, 3, 5, 1}));
}

}  // namespace
}  // namespace engine
