#pragma once
// Ordering of draw lists by integer keys in linear time: a frame orders tens of thousands of items, where a
// comparison sort weighs more than the rest of the planning.
#include <cstdint>
#include <vector>

namespace engine {

// An item index with its key: `high` first, then `low`.
struct SortEntry {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t item = 0;
};

// Orders `entries` by (high, low); equal keys keep their order, as with std::stable_sort. Byte positions
// that every key shares are skipped, so narrow keys are cheap.
void stable_radix_sort(std::vector<SortEntry>& entries);

}  // namespace engine
