#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "map/island_layout.h"

namespace game {

// Ground kind of a tile; the value travels and is stored by position.
enum class TileKind : uint8_t {
    Water,
    Grass,
    Path,
    Desert,
    Beach,
    Wood,
    DeadGrass,
    DarkMoss,
    Crag,
    Ash,
    Snow,
    Crypt,
};

// A resource on a tile that players gather from.
enum class PropKind : uint8_t { Tree, Boulder };

// The whole island computed from the layout rules. Tiles are indexed y * 320 + x,
// grid vertices z * 321 + x.
struct BakedMap {
    std::vector<TileKind> tiles;
    std::vector<std::optional<PropKind>> props;
    std::vector<float> tile_heights;
    std::vector<float> vertex_heights;
};

// Positions in the arrays above, for a tile or vertex inside the grid.
inline size_t tile_index(int32_t x, int32_t y) {
    return static_cast<size_t>(y) * MAP_WIDTH + static_cast<size_t>(x);
}
inline size_t vertex_index(int32_t x, int32_t z) {
    return static_cast<size_t>(z) * (MAP_WIDTH + 1) + static_cast<size_t>(x);
}

// Runs the three passes: tile kinds, then props and tile heights, then vertex heights.
BakedMap bake_island();

}  // namespace game
