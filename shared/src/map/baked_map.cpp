/*
 * Computes the whole island from the layout constants, with no input or randomness, so each run
 * gives the same map. kind_at() first settles the ground of every tile, then prop_for() and
 * height_for() derive props and heights from that ground. vertex_height_from() finally blends the
 * tiles around each grid corner, so it needs both earlier results complete. bake_island() owns the
 * arrays and runs the passes in that order.
 */
#include "map/baked_map.h"

#include <algorithm>
#include <utility>

#include "map/island_layout.h"

namespace game {
namespace {

constexpr size_t TILE_COUNT = static_cast<size_t>(MAP_WIDTH) * MAP_HEIGHT;
// Corners outnumber tiles by one on each axis: 321 by 577 for a 320 by 576 map.
constexpr int32_t VERTEX_COLUMNS = MAP_WIDTH + 1;
constexpr int32_t VERTEX_ROWS = MAP_HEIGHT + 1;

// The main island's square; its edge distance shapes both the beach and the depth of the sea around it.
constexpr int32_t MAIN_X0 = 64;
constexpr int32_t MAIN_X1 = 255;
constexpr int32_t MAIN_Y0 = 320;
constexpr int32_t MAIN_Y1 = 511;
// Land rows start this far north only for the tile-kind rule; everything north of MAIN_Y0 ends as water.
constexpr int32_t MAIN_KIND_Y0 = 64;

// Distance to the nearest side of the square: 0 on its outermost tiles, up to 95 in the middle and
// negative outside.
int32_t main_island_edge(int32_t x, int32_t y) {
    return std::min({y - MAIN_Y0, x - MAIN_X0, MAIN_X1 - x, MAIN_Y1 - y});
}

TileKind islet_ground(int32_t index) {
    // From 6 on, the islet index is itself the TileKind value: 6 gives DeadGrass and 11 gives
    // Crypt. Reordering the enum would change these islets.
    return index < 6 ? TileKind::Grass : static_cast<TileKind>(index);
}

// --- pass 1: tile kinds ---

TileKind kind_at(int32_t x, int32_t y) {
    // The first matching rule wins, so the order of the tests is part of the layout.
    if (TOWN_SQUARE.contains(x, y)) return TileKind::Path;
    // The road runs west and east of the town square, which fills the gap from x = 156 to 163.
    if ((y == 496 || y == 497) && ((x >= 72 && x <= 155) || (x >= 164 && x <= 247))) return TileKind::Path;
    // Planks are tested before any land because their ends lie on it: the strip from x = 56 covers
    // the last two beach columns of an islet that ends at x = 57.
    for (const TileRect& strip : PLANK_STRIPS) {
        if (strip.contains(x, y)) return TileKind::Wood;
    }
    for (const Islet& islet : ISLETS) {
        const int32_t lx = x - islet.x0;
        const int32_t ly = y - islet.y0;
        if (lx < 0 || ly < 0 || lx >= ISLET_SIZE || ly >= ISLET_SIZE) continue;
        const int32_t last = ISLET_SIZE - 1;
        // A beach two tiles wide surrounds the islet, and a 10 x 10 desert patch fills its centre.
        if (std::min({lx, ly, last - lx, last - ly}) < 2) return TileKind::Beach;
        if (lx >= 10 && lx <= 19 && ly >= 10 && ly <= 19) return TileKind::Desert;
        return islet_ground(islet.index);
    }
    if (LONE_ISLET.contains(x, y)) {
        const int32_t x1 = LONE_ISLET.x + LONE_ISLET.w - 1;
        const int32_t y1 = LONE_ISLET.y + LONE_ISLET.h - 1;
        if (std::min({y - LONE_ISLET.y, x - LONE_ISLET.x, x1 - x, y1 - y}) < 2) return TileKind::Beach;
        if (x >= 139 && y >= 529 && y <= 532) return TileKind::Path;
        return TileKind::Grass;
    }
    if (x >= MAIN_X0 && x <= MAIN_X1 && y >= MAIN_KIND_Y0 && y <= MAIN_Y1) {
        const int32_t e = main_island_edge(x, y);
        // Edge distances 0 to 5 match neither test and fall through to water, so the land starts
        // six tiles inside the square.
        if (e >= 8) return TileKind::Grass;
        if (e == 6 || e == 7) return TileKind::Beach;
    }
    return TileKind::Water;
}

// --- pass 2: props and tile heights ---

std::optional<PropKind> prop_for(int32_t x, int32_t y, TileKind kind) {
    if (x == CHEST_TILE_X && y == CHEST_TILE_Y) return std::nullopt;
    // The margin of one tile also keeps props off the ring around this islet.
    if (x >= LONE_ISLET.x - 1 && x <= LONE_ISLET.x + LONE_ISLET.w && y >= LONE_ISLET.y - 1 &&
        y <= LONE_ISLET.y + LONE_ISLET.h) {
        return std::nullopt;
    }
    // A fixed hash of the tile, so client and server agree on every prop without sharing data.
    const uint32_t hash = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
    // Takes the absolute value of the hash read as signed. Negating in unsigned arithmetic stays
    // defined even for the lowest value. For x = 1, y = 0 the hash 2654435761 becomes 1640531535,
    // so v is 535 and no prop appears.
    const uint32_t magnitude = static_cast<int32_t>(hash) < 0 ? 0u - hash : hash;
    const uint32_t v = magnitude % 1000u;
    switch (kind) {
        case TileKind::Grass:
            if (v < 14) return PropKind::Tree;
            // Values 0 to 13 were taken by trees, so boulders get 14 to 27, an equal share.
            if (v < 28) return PropKind::Boulder;
            return std::nullopt;
        case TileKind::Desert:
        case TileKind::Crag:
        case TileKind::Ash:
        case TileKind::Crypt:
            if (v < 10) return PropKind::Boulder;
            return std::nullopt;
        case TileKind::DeadGrass:
        case TileKind::DarkMoss:
            if (v < 6) return PropKind::Tree;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

int32_t chebyshev_to(int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The larger of the two axis gaps, and 0 inside the inclusive rectangle. From (60, 480) to an
    // islet at x 28 to 57, y 482 to 511 the gaps are 3 and 2, giving 3.
    return std::max(std::max({x0 - x, x - x1, 0}), std::max({y0 - y, y - y1, 0}));
}

// How many steps of depth the open water at this tile lies from the nearest land.
int32_t water_distance(int32_t x, int32_t y) {
    // Land begins at edge distance 6, so distance 5 is one step out. Outside the square the main
    // island is not measured: its land is at least seven tiles away, beyond the clamp of 4 in
    // height_for().
    if (x >= MAIN_X0 && x <= MAIN_X1 && y >= MAIN_Y0 && y <= MAIN_Y1) return 6 - main_island_edge(x, y);
    int32_t d = chebyshev_to(x, y, LONE_ISLET.x, LONE_ISLET.y, LONE_ISLET.x + LONE_ISLET.w - 1,
                             LONE_ISLET.y + LONE_ISLET.h - 1);
    for (const Islet& islet : ISLETS) {
        d = std::min(
            d, chebyshev_to(x, y, islet.x0, islet.y0, islet.x0 + ISLET_SIZE - 1, islet.y0 + ISLET_SIZE - 1));
    }
    return d;
}

float height_for(int32_t x, int32_t y, TileKind kind) {
    if (kind == TileKind::Wood) return PLANK_HEIGHT;
    if (kind != TileKind::Water) return LAND_HEIGHT;
    for (const TileRect& shallow : SHALLOWS) {
        if (shallow.contains(x, y)) return SHALLOW_HEIGHT;
    }
    const int32_t d = std::clamp(water_distance(x, y), 1, 4);
    // Depth grows by 0.2 per step, from -0.2 to -0.8, where it meets OUTSIDE_HEIGHT.
    return static_cast<float>(d) * -0.25f * 0.8f;
}

// --- pass 3: vertex heights ---

float vertex_height_from(const BakedMap& map, int32_t x, int32_t z) {
    // Starting from land height and taking minimums lets the lowest non-plank neighbour decide, so
    // shores slope down to the water.
    float acc = LAND_HEIGHT;
    bool any_wood = false;
    bool all_wood = true;
    for (const auto& [tx, ty] :
         {std::pair{x - 1, z - 1}, std::pair{x, z - 1}, std::pair{x - 1, z}, std::pair{x, z}}) {
        if (tx < 0 || ty < 0 || tx >= MAP_WIDTH || ty >= MAP_HEIGHT) {
            acc = std::min(acc, OUTSIDE_HEIGHT);
            all_wood = false;
        } else if (map.tiles[tile_index(tx, ty)] == TileKind::Wood) {
            any_wood = true;
        } else {
            acc = std::min(acc, map.tile_heights[tile_index(tx, ty)]);
            all_wood = false;
        }
    }
    // Planks stay level over water and meet the land at its height.
    if (!any_wood) return acc;
    // With planks on all four sides nothing has lowered acc from land height, so the maximum below
    // would wrongly lift the vertex to 0.5.
    if (all_wood) return PLANK_HEIGHT;
    // Beside water at -0.2 the result is 0.2; beside land alone it is 0.5.
    return std::max(PLANK_HEIGHT, acc);
}

}  // namespace

BakedMap bake_island() {
    BakedMap map;
    map.tiles.resize(TILE_COUNT);
    map.props.resize(TILE_COUNT);
    map.tile_heights.resize(TILE_COUNT);
    map.vertex_heights.resize(static_cast<size_t>(VERTEX_COLUMNS) * VERTEX_ROWS);

    for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
        for (int32_t x = 0; x < MAP_WIDTH; ++x) map.tiles[tile_index(x, y)] = kind_at(x, y);
    }
    for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
        for (int32_t x = 0; x < MAP_WIDTH; ++x) {
            const size_t i = tile_index(x, y);
            map.props[i] = prop_for(x, y, map.tiles[i]);
            map.tile_heights[i] = height_for(x, y, map.tiles[i]);
        }
    }
    // Each vertex reads up to four tiles, so this pass cannot be merged into the loop above.
    for (int32_t z = 0; z < VERTEX_ROWS; ++z) {
        for (int32_t x = 0; x < VERTEX_COLUMNS; ++x) {
            map.vertex_heights[vertex_index(x, z)] = vertex_height_from(map, x, z);
        }
    }
    return map;
}

}  // namespace game
