/*
 * Checks that cell_of rounds down when it divides tile coordinates into cells, up to both ends of
 * the int32_t range.
 */
#include "world/tile_set.h"

#include <limits>

#include <gtest/gtest.h>

namespace client {
namespace {

TEST(CellOf, floors_towards_minus_infinity_across_the_whole_coordinate_range) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    struct Case {
        Tile tile;
        int32_t size;
        Tile cell;
    };
    // Plain division rounds towards zero: -33 / 32 is -1, but the cell is -2. Likewise lo / 7
    // leaves a remainder, hence the - 1.
    const Case cases[] = {
        {{0, 31}, 32, {0, 0}},
        {{32, 63}, 32, {1, 1}},
        {{-1, -32}, 32, {-1, -1}},
        {{-33, -64}, 32, {-2, -2}},
        {{-65, 5}, 32, {-3, 0}},
        {{hi, lo}, 32, {hi / 32, lo / 32}},
        {{lo + 1, hi - 1}, 32, {lo / 32, (hi - 1) / 32}},
        {{lo, -7}, 1, {lo, -7}},
        {{lo, hi}, 7, {lo / 7 - 1, hi / 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cell_of(c.tile, c.size), c.cell) << c.tile.first << "," << c.tile.second << " / " << c.size;
}

}  // namespace
}  // namespace client
