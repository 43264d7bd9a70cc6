/*
 * Issues ids from 1 up, leaving 0 to default handles.
 */
#include "engine/asset_data/handle.h"

#include <atomic>

namespace engine {

AssetId AssetId::next() {
    static std::atomic<std::uint64_t> counter{0};
    return AssetId{counter.fetch_add(1, std::memory_order_relaxed) + 1};
}

}  // namespace engine
