/*
 * Pins the generated island map to known values: tile kinds, tile heights, corner heights, blended
 * ground heights and props. The layers build on one another, from the kind of a tile to its
 * height, from the tiles around a vertex to the vertex height, and from four vertices to the
 * ground at any point, so a change to the tile layout can fail several tests at once. Whole-grid
 * loops add exact prop totals and compare the generated rows with the single-tile lookup. The last
 * test covers the random choice of a town square tile.
 */
#include "map/island_map.h"

#include <gtest/gtest.h>

#include "common/test_generators.h"

namespace game {
namespace {

// The water heights as the map computes them: depth steps times -0.25 times 0.8 in floats.
float water_depth(int32_t steps) {
    // Keep this order of factors, since the heights are compared exactly. A small step count times
    // -0.25 is exact in binary, so only the product with 0.8 can round; four steps give -1 * 0.8f,
    // which is -0.8f to the bit.
    return static_cast<float>(steps) * -0.25f * 0.8f;
}

TEST(IslandMap, TileKindsOfLandmarks) {
    struct Case {
        int32_t x, y;
        TileKind kind;
    };
    // Many rows come in pairs on both sides of a border: the town square starts at column 156, so
    // 155 is grass, and the coast at row 400 runs from grass at 72 over beach at 71 and 70 to
    // water at 69. Coordinates outside the 320 by 576 grid read as water.
    const Case cases[] = {
        {160, 498, TileKind::Path},  // town square
        {156, 494, TileKind::Path},
        {163, 501, TileKind::Path},
        {155, 494, TileKind::Grass},
        {100, 497, TileKind::Path},  // road
        {72, 497, TileKind::Path},
        {247, 496, TileKind::Path},
        {100, 498, TileKind::Grass},
        {60, 496, TileKind::Wood},  // bridge at the road's low-x end
        {71, 497, TileKind::Wood},
        {248, 496, TileKind::Wood},
        {159, 504, TileKind::Wood},
        {160, 525, TileKind::Wood},
        {161, 510, TileKind::Water},
        {42, 483, TileKind::Wood},  // plank strip wins over the islet it reaches into
        {44, 483, TileKind::Beach},
        {42, 484, TileKind::Grass},
        {40, 495, TileKind::Desert},  // centre of the islet at (28, 482)
        {35, 245, TileKind::DeadGrass},
        {270, 205, TileKind::DarkMoss},
        {35, 165, TileKind::Crag},
        {270, 125, TileKind::Ash},
        {270, 85, TileKind::Snow},
        {35, 45, TileKind::Crypt},
        {275, 55, TileKind::Desert},
        {35, 285, TileKind::Grass},
        {100, 400, TileKind::Grass},
        {72, 400, TileKind::Grass},
        {71, 400, TileKind::Beach},
        {70, 400, TileKind::Beach},
        {69, 400, TileKind::Water},
        {68, 400, TileKind::Water},
        {100, 325, TileKind::Water},
        {100, 326, TileKind::Beach},
        {100, 200, TileKind::Water},
        {150, 530, TileKind::Path},  // lone islet
        {150, 540, TileKind::Grass},
        {139, 530, TileKind::Path},
        {138, 530, TileKind::Grass},
        {137, 530, TileKind::Beach},
        {183, 559, TileKind::Beach},
        {0, 0, TileKind::Water},
        {-1, 5, TileKind::Water},
        {320, 0, TileKind::Water},
        {5, 576, TileKind::Water},
        {INT32_MIN, INT32_MAX, TileKind::Water},
    };
    for (const Case& c : cases) EXPECT_EQ(tile_kind(c.x, c.y), c.kind) << c.x << "," << c.y;
}

TEST(IslandMap, TileHeights) {
    struct Case {
        int32_t x, y;
        float height;
    };
    // Water deepens by one step per tile away from land and stops at four: the islet's land on row
    // 495 begins at column 28, so column 27 has depth 1, column 25 depth 3 and column 20 depth 4.
    // Outside the grid the height is a constant of its own, although the kind there is still
    // water.
    const Case cases[] = {
        {60, 496, PLANK_HEIGHT},    {100, 400, LAND_HEIGHT},    {70, 400, LAND_HEIGHT},
        {69, 400, water_depth(1)},  {68, 400, water_depth(2)},  {67, 400, water_depth(3)},
        {0, 0, water_depth(4)},     {20, 495, water_depth(4)},  {25, 495, water_depth(3)},
        {27, 495, water_depth(1)},  {100, 325, water_depth(1)}, {100, 320, water_depth(4)},
        {100, 200, water_depth(4)}, {41, 474, SHALLOW_HEIGHT},  // under a bridge, beside the plank strip
        {60, 494, SHALLOW_HEIGHT},  {154, 520, SHALLOW_HEIGHT}, {-1, 0, OUTSIDE_HEIGHT},
        {0, 576, OUTSIDE_HEIGHT},
    };
    for (const Case& c : cases) EXPECT_EQ(tile_height(c.x, c.y), c.height) << c.x << "," << c.y;
    EXPECT_EQ(water_depth(4), -0.8f);
}

TEST(IslandMap, VertexHeights) {
    struct Case {
        int32_t x, z;
        float height;
    };
    // A vertex touches the tiles at x - 1 and x, z - 1 and z. Between water and land the lower one
    // counts: vertex (70, 400) lies between water column 69 and beach column 70 and takes depth 1.
    // Planks are the exception and stay level over shallow water. On the grid's rim some of the
    // four tiles are outside, which gives the outside height.
    const Case cases[] = {
        {43, 475, PLANK_HEIGHT},                               // between four plank tiles
        {42, 476, PLANK_HEIGHT},                               // planks over shallow water stay level
        {72, 497, LAND_HEIGHT},                                // where the bridge meets the road
        {100, 400, LAND_HEIGHT},   {70, 400, water_depth(1)},  // land slopes down into the water beside it
        {69, 400, water_depth(2)}, {0, 0, OUTSIDE_HEIGHT},    {320, 576, OUTSIDE_HEIGHT},
        {0, 400, OUTSIDE_HEIGHT},  {321, 0, OUTSIDE_HEIGHT},  {0, 577, OUTSIDE_HEIGHT},
        {-1, 10, OUTSIDE_HEIGHT},
    };
    for (const Case& c : cases) EXPECT_EQ(vertex_height(c.x, c.z), c.height) << c.x << "," << c.z;
}

TEST(IslandMap, GroundHeightBlendsTheFourCorners) {
    EXPECT_FLOAT_EQ(ground_height(100.5f, 400.5f), LAND_HEIGHT);
    EXPECT_FLOAT_EQ(ground_height(1000.5f, 5.5f), OUTSIDE_HEIGHT);
    EXPECT_FLOAT_EQ(ground_height(-0.5f, 400.5f), OUTSIDE_HEIGHT);
    // On whole coordinates both fractions are zero, so the blend must return the vertex height
    // exactly, without the tolerance used for the other points.
    EXPECT_EQ(ground_height(70.0f, 400.0f), vertex_height(70, 400));
    // Halfway from a vertex at depth 2 to one at depth 1.
    EXPECT_FLOAT_EQ(ground_height(69.5f, 400.5f), (water_depth(2) + water_depth(1)) / 2.0f);
    // A quarter of the way from the coast vertex to the beach.
    EXPECT_FLOAT_EQ(ground_height(70.25f, 400.0f), 0.75f * water_depth(1) + 0.25f * LAND_HEIGHT);
}

TEST(IslandMap, PropsFollowTheTileHash) {
    EXPECT_EQ(prop_at(88, 330), PropKind::Boulder);
    EXPECT_EQ(prop_at(CHEST_TILE_X, CHEST_TILE_Y), std::nullopt);
    EXPECT_EQ(prop_at(-1, 330), std::nullopt);
    EXPECT_EQ(prop_at(88, 576), std::nullopt);
    // This box encloses the lone islet, which has to stay free of props although it has grass
    // tiles.
    for (int32_t y = 523; y <= 560; ++y) {
        for (int32_t x = 135; x <= 184; ++x) ASSERT_EQ(prop_at(x, y), std::nullopt) << x << "," << y;
    }

    // The exact totals guard the hash itself: a changed hash could still put props on permitted
    // tiles only, but would hardly hit the same three counts.
    int trees = 0;
    int boulders = 0;
    int main_island = 0;
    for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
        for (int32_t x = 0; x < MAP_WIDTH; ++x) {
            const std::optional<PropKind> prop = prop_at(x, y);
            if (!prop) continue;
            (*prop == PropKind::Tree ? trees : boulders) += 1;
            // A 192 by 192 tile box; it holds 820 of the 1082 props.
            if (x >= 64 && x <= 255 && y >= 320 && y <= 511) ++main_island;
            const TileKind kind = tile_kind(x, y);
            EXPECT_TRUE(kind != TileKind::Water && kind != TileKind::Path && kind != TileKind::Beach &&
                        kind != TileKind::Wood && kind != TileKind::Snow)
                << x << "," << y;
        }
    }
    EXPECT_EQ(trees, 526);
    EXPECT_EQ(boulders, 556);
    EXPECT_EQ(main_island, 820);
}

TEST(IslandMap, GenerateIslandMatchesTileKind) {
    const std::vector<std::vector<TileKind>> rows = generate_island();
    // Sizes are asserted before indexing, because a short grid or row would otherwise be read out
    // of bounds. The outer index is y, the inner one x.
    ASSERT_EQ(rows.size(), 576u);
    for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
        const std::vector<TileKind>& row = rows[static_cast<size_t>(y)];
        ASSERT_EQ(row.size(), 320u);
        for (int32_t x = 0; x < MAP_WIDTH; ++x) ASSERT_EQ(row[static_cast<size_t>(x)], tile_kind(x, y));
    }
}

TEST(IslandMap, RandomPathPatchTileDrawsXThenYWithinTheTownSquare) {
    // The scripted draws differ within each pair, so swapping x and y would show: 0 and 7 give
    // (156 + 0, 494 + 7), then 7 and 0 give (163, 494).
    test::ScriptedGenerator scripted{{0, 7, 7, 0}, {}};
    EXPECT_EQ(random_path_patch_tile(scripted), std::make_pair(156, 501));
    EXPECT_EQ(random_path_patch_tile(scripted), std::make_pair(163, 494));
    // Two draws for each of two calls, with both ends inclusive: 7 has to be reachable for column
    // 163 and row 501.
    const std::vector<std::pair<int32_t, int32_t>> ranges(4, {0, 7});
    EXPECT_EQ(scripted.ranges, ranges);

    test::SeededGenerator seeded(42);
    for (int i = 0; i < 1000; ++i) {
        const auto [x, y] = random_path_patch_tile(seeded);
        ASSERT_TRUE(x >= 156 && x <= 163 && y >= 494 && y <= 501) << x << "," << y;
        ASSERT_EQ(tile_kind(x, y), TileKind::Path);
    }
}

}  // namespace
}  // namespace game
