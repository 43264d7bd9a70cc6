/*
 * Builds a repeatable busy island for the benchmarks by drawing random tiles from a fixed seed and
 * keeping those the game's own rules accept. Houses come first, then depleted nodes from the same
 * generator, so changing the house loop also moves the nodes.
 */
#include "island_snapshot.h"

#include <random>
#include <vector>

#include "items/house_rules.h"
#include "map/island_map.h"

namespace world_bench {

namespace {

constexpr int HOUSES = 50;
constexpr int DEPLETED = 40;

}  // namespace

game::WorldSnapshot island_snapshot() {
    game::WorldSnapshot w;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> column(0, game::MAP_WIDTH - 1);
    std::uniform_int_distribution<int32_t> row(0, game::MAP_HEIGHT - 1);
    std::vector<game::Footprint> placed;
    // The cap on tries ends the loop on a crowded map, which then yields fewer houses.
    for (int tries = 0; static_cast<int>(w.houses.size()) < HOUSES && tries < 200000; ++tries) {
        const auto n = w.houses.size();
        // Kind cycles fastest, then facing: with 4 kinds, houses 0 to 3 get facing 0 and 4 to 7
        // facing 1. A rejected spot leaves n unchanged, so the same house is tried elsewhere.
        const auto kind = static_cast<game::HouseKind>(n % game::HOUSE_KIND_COUNT);
        const auto facing = static_cast<game::HouseFacing>(n / game::HOUSE_KIND_COUNT % 2);
        const int32_t tx = column(rng);
        const int32_t ty = row(rng);
        const game::Footprint fp = game::house_footprint_of(kind, facing, tx, ty);
        if (!game::house_spot_valid(fp, placed)) continue;
        placed.push_back(fp);
        w.houses.push_back({tx, ty, kind, facing, "owner", "owner"});
    }
    for (int tries = 0; static_cast<int>(w.depleted_nodes.size()) < DEPLETED && tries < 200000; ++tries) {
        const int32_t tx = column(rng);
        const int32_t ty = row(rng);
        if (game::prop_at(tx, ty)) w.depleted_nodes.push_back({tx, ty, 30.0f});
    }
    w.full = true;
    return w;
}

std::set<client::Tile> depleted_tiles(const game::WorldSnapshot& snapshot) {
    std::set<client::Tile> tiles;
    for (const game::DepletedNode& n : snapshot.depleted_nodes) tiles.insert({n.tx, n.ty});
    return tiles;
}

}  // namespace world_bench
