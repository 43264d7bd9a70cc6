#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "config/uniform_int_generator.h"
#include "map/baked_map.h"
#include "map/island_layout.h"

namespace game {

// The program's one island, computed on first use under a one-time guard and never changed,
// so every later query reads it without locks.
inline const BakedMap& baked_map() {
    static const BakedMap baked = bake_island();
    return baked;
}

inline bool tile_in_grid(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < MAP_WIDTH && y < MAP_HEIGHT;
}

// --- per-tile and per-vertex queries: outside the grid water, height -0.8 and no prop ---

inline TileKind tile_kind(int32_t x, int32_t y) {
    const BakedMap& map = baked_map();
    if (!tile_in_grid(x, y)) return TileKind::Water;
    return map.tiles[tile_index(x, y)];
}

inline std::optional<PropKind> prop_at(int32_t x, int32_t y) {
    const BakedMap& map = baked_map();
    if (!tile_in_grid(x, y)) return std::nullopt;
    return map.props[tile_index(x, y)];
}

inline float tile_height(int32_t x, int32_t y) {
    const BakedMap& map = baked_map();
    if (!tile_in_grid(x, y)) return OUTSIDE_HEIGHT;
    return map.tile_heights[tile_index(x, y)];
}

// Grid vertex (x, z) is the tile corner at world point (x, z); x 0 to 320, z 0 to 576.
inline float vertex_height(int32_t x, int32_t z) {
    const BakedMap& map = baked_map();
    if (x < 0 || z < 0 || x > MAP_WIDTH || z > MAP_HEIGHT) return OUTSIDE_HEIGHT;
    return map.vertex_heights[vertex_index(x, z)];
}

// The ground at a world point, blended between the four surrounding vertices.
float ground_height(float x, float z);

// Row y holds the kinds of tiles (0, y) to (319, y).
std::vector<std::vector<TileKind>> generate_island();

// A uniformly chosen tile of the town square; draws x first, then y.
template <UniformIntGenerator G>
std::pair<int32_t, int32_t> random_path_patch_tile(G& generator) {
    baked_map();  // like every map query, the first call settles the bake
    const int32_t a = static_cast<int32_t>(generator.uniform(0, TOWN_SQUARE.w - 1));
    const int32_t b = static_cast<int32_t>(generator.uniform(0, TOWN_SQUARE.h - 1));
    return {TOWN_SQUARE.x + a, TOWN_SQUARE.y + b};
}

}  // namespace game
