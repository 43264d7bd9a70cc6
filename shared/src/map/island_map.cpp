#include "map/island_map.h"

#include <cmath>
#include <limits>

namespace game {
namespace {

// floor() as i32, saturating at the ends and 0 for NaN.
int32_t floor_to_i32(float value) {
    if (std::isnan(value)) return 0;
    const float floored = std::floor(value);
    if (floored >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (floored <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(floored);
}

// The neighbour vertex one step further; a step past the i32 range is outside the grid anyway.
float vertex_height_after(int32_t x, int32_t z, int32_t dx, int32_t dz) {
    const int64_t nx = int64_t{x} + dx;
    const int64_t nz = int64_t{z} + dz;
    if (nx > MAP_WIDTH || nz > MAP_HEIGHT) return OUTSIDE_HEIGHT;
    return vertex_height(static_cast<int32_t>(nx), static_cast<int32_t>(nz));
}

}  // namespace

float ground_height(float x, float z) {
    const int32_t ix = floor_to_i32(x);
    const int32_t iz = floor_to_i32(z);
    const float h00 = vertex_height(ix, iz);
    const float h10 = vertex_height_after(ix, iz, 1, 0);
    const float h01 = vertex_height_after(ix, iz, 0, 1);
    const float h11 = vertex_height_after(ix, iz, 1, 1);
    const float fx = x - static_cast<float>(ix);
    const float fz = z - static_cast<float>(iz);
    // This exact order of float operations keeps client and server heights bit-identical.
    return ((h00 * (1.0f - fx) * (1.0f - fz) + h10 * fx * (1.0f - fz)) + (1.0f - fx) * h01 * fz) +
           fx * h11 * fz;
}

std::vector<std::vector<TileKind>> generate_island() {
    const BakedMap& map = baked_map();
    std::vector<std::vector<TileKind>> rows;
    rows.reserve(MAP_HEIGHT);
    for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
        const auto row_begin = map.tiles.begin() + static_cast<ptrdiff_t>(y) * MAP_WIDTH;
        rows.emplace_back(row_begin, row_begin + MAP_WIDTH);
    }
    return rows;
}

}  // namespace game
