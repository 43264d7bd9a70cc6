#pragma once

#include <cstdint>

namespace game {

// A point or direction on the ground plane: x along the map's columns (world x), y along its rows (world z).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Vec2&) const = default;
};

// Wire order is the variant position: never reorder.
enum class TargetType : uint8_t { Player, Mob, Npc, None, Node, Corpse };
inline constexpr uint32_t TARGET_TYPE_COUNT = 6;

enum class MobKind : uint8_t {
    Skeleton,
    Goblin,
    Orc,
    Ghoul,
    Troll,
    Golem,
    Banshee,
    ShadowStalker,
    Minotaur,
    DeathKnight,
    FrostGiant,
    Lich,
};
inline constexpr uint32_t MOB_KIND_COUNT = 12;

enum class HouseKind : uint8_t { House, Chapel, Tavern };
inline constexpr uint32_t HOUSE_KIND_COUNT = 3;

enum class HouseFacing : uint8_t { South, East };
inline constexpr uint32_t HOUSE_FACING_COUNT = 2;

}  // namespace game
