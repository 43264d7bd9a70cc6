#pragma once
// Entity ids: an index into the world's slots plus the generation of that slot. Reusing a slot bumps its
// generation, so an id kept after despawn never names the entity that later takes the slot.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <fmt/format.h>

namespace engine {

struct Entity {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = std::numeric_limits<std::uint32_t>::max();

    // An id that names no entity; the default value.
    static constexpr Entity placeholder() { return Entity{}; }
    constexpr bool is_placeholder() const { return *this == Entity{}; }

    constexpr std::uint64_t to_bits() const { return (std::uint64_t{generation} << 32) | index; }

    friend constexpr bool operator==(Entity, Entity) = default;
    friend constexpr bool operator<(Entity a, Entity b) { return a.to_bits() < b.to_bits(); }
};

// Hands out entity ids and tracks which are alive.
struct EntityAllocator {
    std::vector<std::uint32_t> generations;  // per slot: generation of the current or next occupant
    std::vector<std::uint8_t> alive;         // per slot
    std::vector<std::uint32_t> free_slots;
    std::size_t alive_count = 0;

    Entity allocate();
    // False when the id was already dead.
    bool free(Entity e);
    bool is_alive(Entity e) const {
        return e.index < generations.size() && alive[e.index] != 0 && generations[e.index] == e.generation;
    }
    std::size_t slot_count() const { return generations.size(); }
    // The live entity in a slot, if any.
    bool slot_alive(std::uint32_t index) const { return alive[index] != 0; }
    Entity slot_entity(std::uint32_t index) const { return Entity{index, generations[index]}; }
};

}  // namespace engine

template <>
struct std::hash<engine::Entity> {
    std::size_t operator()(engine::Entity e) const noexcept {
        return std::hash<std::uint64_t>{}(e.to_bits());
    }
};

template <>
struct fmt::formatter<engine::Entity> : fmt::formatter<std::string_view> {
    template <class Ctx>
    auto format(engine::Entity e, Ctx& ctx) const {
        if (e.is_placeholder()) return fmt::format_to(ctx.out(), "placeholder");
        return fmt::format_to(ctx.out(), "{}v{}", e.index, e.generation);
    }
};
