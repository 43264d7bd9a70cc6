#include "engine/ecs/entity.h"

namespace engine {

Entity EntityAllocator::allocate() {
    ++alive_count;
    if (!free_slots.empty()) {
        const std::uint32_t index = free_slots.back();
        free_slots.pop_back();
        alive[index] = 1;
        return Entity{index, generations[index]};
    }
    const auto index = static_cast<std::uint32_t>(generations.size());
    generations.push_back(0);
    alive.push_back(1);
    return Entity{index, 0};
}

bool EntityAllocator::free(Entity e) {
    if (!is_alive(e)) return false;
    alive[e.index] = 0;
    --alive_count;
    // A slot whose generation would wrap is retired for good, so no old id can ever match it again.
    if (generations[e.index] < std::numeric_limits<std::uint32_t>::max() - 1) {
        ++generations[e.index];
        free_slots.push_back(e.index);
    }
    return true;
}

}  // namespace engine
