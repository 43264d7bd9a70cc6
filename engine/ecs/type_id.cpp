/*
 * Hands out type ids from one atomic counter, from zero.
 */
#include "engine/ecs/type_id.h"

namespace engine::detail {

TypeId next_type_id() {
    static std::atomic<TypeId> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail
