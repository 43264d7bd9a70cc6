/*
 * Checks the geometry and placement rules of house plots, each given as x, y, width and height in
 * tiles. A footprint grown by one tile on every side is the basis: the added tiles form the ring,
 * which counts as road for neighbouring houses and which no other house may stand in. The
 * placement test combines this with tile kinds, the chest tile and the grid bounds. Some inputs
 * sit at the ends of the 32-bit range, where a plain sum of position and size would overflow.
 */
#include "map/house_plots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace game {
namespace {

constexpr int32_t I32_MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t I32_MIN = std::numeric_limits<int32_t>::min();

TEST(HousePlots, FootprintRunsColumnsOuterRowsInner) {
    const std::vector<TilePos> expected{{10, 20}, {10, 21}, {10, 22}, {11, 20}, {11, 21}, {11, 22}};
    EXPECT_EQ(house_footprint({10, 20, 2, 3}), expected);
    // A zero or negative size means no tiles at all, not an error.
    EXPECT_TRUE(house_footprint({10, 20, 0, 3}).empty());
    EXPECT_TRUE(house_footprint({10, 20, 2, -1}).empty());
}

TEST(HousePlots, RingSkipsTheFootprintInColumnOrder) {
    const std::vector<TilePos> expected{{9, 19},  {9, 20},  {9, 21},  {9, 22},  {9, 23},  {10, 19}, {10, 23},
                                        {11, 19}, {11, 23}, {12, 19}, {12, 20}, {12, 21}, {12, 22}, {12, 23}};
    EXPECT_EQ(house_ring({10, 20, 2, 3}), expected);

    struct Case {
        Footprint footprint;
        size_t tiles;
    };
    // Ring size is the grown area minus the footprint: 7 by 4 gives 9 * 6 - 28 = 26. The empty 0
    // by 2 footprint still grows to 2 by 4, hence 8 tiles.
    const Case sizes[] = {{{0, 0, 1, 1}, 8}, {{5, 5, 7, 4}, 26}, {{5, 5, 4, 6}, 24}, {{5, 5, 0, 2}, 8}};
    for (const Case& c : sizes) EXPECT_EQ(house_ring(c.footprint).size(), c.tiles) << c.footprint.w;
}

TEST(HousePlots, CoversAndContains) {
    struct Case {
        int32_t tx, ty;
        bool covers, contains;
    };
    const Footprint fp{10, 20, 2, 3};
    const Case cases[] = {
        {9, 23, true, false}, {12, 24, false, false}, {11, 22, true, true},  {12, 22, true, false},
        {10, 20, true, true}, {9, 19, true, false},   {8, 20, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(house_covers(fp, c.tx, c.ty), c.covers) << c.tx << "," << c.ty;
        EXPECT_EQ(house_footprint_contains(fp, c.tx, c.ty), c.contains) << c.tx << "," << c.ty;
    }
    // The grown rectangle's far edge does not overflow at the end of the i32 range.
    EXPECT_TRUE(house_covers({I32_MAX - 1, 0, 5, 5}, I32_MAX, 0));
    // Guards against wrapped differences: in 32 bits, I32_MIN - (I32_MAX - 1) wraps to 2, which
    // would pass for the third column of this five-wide footprint.
    EXPECT_FALSE(house_footprint_contains({I32_MAX - 1, 0, 5, 5}, I32_MIN, 0));
}

TEST(HousePlots, RoadIsAPathTileOrAStandingHousesRing) {
    // The second house fills columns 100 to 101 and rows 498 to 500, so its ring ends at column
    // 102 and row 501: (102, 501) is road and (103, 501) is not.
    const std::vector<Footprint> houses{{0, 0, 2, 3}, {100, 498, 2, 3}};
    struct Case {
        int32_t tx, ty;
        bool road;
    };
    const Case cases[] = {
        {100, 497, true},                                      // the road
        {160, 498, true},                                      // town square
        {100, 400, false}, {-5, -5, false},   {-1, -1, true},  // outside the grid, but on a house's ring
        {0, 0, false},                                         // a house's own tile is not road
        {102, 501, true},  {103, 501, false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_road_at(c.tx, c.ty, houses), c.road) << c.tx << "," << c.ty;
}

TEST(HousePlots, SpotValidity) {
    const std::vector<Footprint> none;
    const std::vector<Footprint> one_house{{100, 498, 2, 3}};
    struct Case {
        const char* what;
        Footprint footprint;
        // Held by reference, so both house lists must be declared before the table and outlive it.
        const std::vector<Footprint>& houses;
        bool valid;
    };
    // The road lies on row 497. A footprint starting at row 498 has it in its ring, one starting
    // at row 499 does not. At (103, 500) the plot's ring misses the road but shares column 102
    // with the standing house's ring, and that is enough.
    const Case cases[] = {
        {"ring reaches the road", {100, 498, 2, 3}, none, true},
        {"no road in the ring", {100, 499, 2, 3}, none, false},
        {"chest at a corner of the grown rectangle", {163, 503, 2, 3}, none, false},
        {"chest beside the footprint", {150, 500, 12, 2}, none, false},
        {"beyond the grid", {318, 100, 3, 3}, none, false},
        {"negative tiles", {-1, 400, 2, 3}, none, false},
        {"holds a beach tile", {70, 400, 2, 3}, none, false},
        {"holds a path tile", {155, 495, 2, 3}, none, false},
        {"holds a plank tile", {42, 482, 2, 3}, none, false},
        {"empty width", {100, 498, 0, 3}, none, false},
        {"empty height", {100, 498, 2, -2}, none, false},
        {"East-facing house on the road", {100, 498, 3, 2}, none, true},
        {"inside the grown house", {102, 498, 2, 3}, one_house, false},
        {"one tile of free ground between", {103, 498, 2, 3}, one_house, true},
        {"road only through the house's ring", {103, 500, 2, 3}, one_house, true},
        {"same footprint as the house", {100, 498, 2, 3}, one_house, false},
        {"at the end of the i32 range", {I32_MAX - 1, I32_MAX - 1, 5, 5}, none, false},
        {"width down to the i32 minimum", {-5, -5, I32_MIN, 3}, none, false},
        {"empty width with an endless height", {100, 400, 0, I32_MAX}, none, false},
    };
    for (const Case& c : cases) EXPECT_EQ(house_spot_valid(c.footprint, c.houses), c.valid) << c.what;
}

}  // namespace
}  // namespace game
