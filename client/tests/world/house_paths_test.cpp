/*
 * Checks which tiles house plots pave, first with paved_tiles called alone on lists of houses,
 * then inside a running world. In the world tests PathsWorld writes a new house list into the
 * snapshot and runs one frame, after which the terrain chunks' entities are compared with those
 * recorded before. A chunk counts as rebuilt when its entity ids have changed, so the tests can
 * tell both that the right chunks were redone and that the rest were left alone.
 */
#include "world/house_paths.h"

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "common/world_app.h"
#include "items/house_rules.h"
#include "map/island_map.h"
#include "world/game_entity.h"
#include "world/terrain.h"

namespace client {
namespace {

using game::HouseFacing;
using game::HouseKind;

// The second coordinate is called ty here and z in the terrain helpers, but both count the same
// rows, so the tests pass a z straight in.
game::HouseSnapshot house(int32_t tx, int32_t ty, HouseKind kind = HouseKind::House) {
    return {tx, ty, kind, HouseFacing::South, "ann", "ann"};
}

bool land(int32_t x, int32_t z) {
    return game::tile_kind(x, z) != game::TileKind::Water;
}

// A row where a small house at column `tx` has land all over its plot.
int32_t dry_row_at(int32_t tx) {
    // Starting at 1 and stopping before MAP_HEIGHT - 4 keeps the whole plot, rows z - 1 to z + 3,
    // inside the map.
    for (int32_t z = 1; z < game::MAP_HEIGHT - 4; ++z) {
        bool dry = true;
        // The block tested is 4 columns by 5 rows: the 2 x 3 footprint at (tx, z) with one ring
        // tile on each side.
        for (int32_t dz = -1; dz <= 3; ++dz) {
            for (int32_t dx = -1; dx <= 2; ++dx) dry = dry && land(tx + dx, z + dz);
        }
        if (dry) return z;
    }
    // A found row is at least 1, so a negative result can only mean that no row fits.
    return -1;
}

TEST(PavedTiles, every_plot_tile_on_land_is_paved_once) {
    EXPECT_TRUE(paved_tiles({}).empty());

    const int32_t z = dry_row_at(100);
    ASSERT_GE(z, 0);
    const std::set<Tile> one = paved_tiles(std::vector{house(100, z)});
    EXPECT_EQ(one.size(), 4u * 5u) << "a 2 x 3 footprint and its ring";
    // Opposite corners of the ring: the footprint covers columns 100 and 101 and rows z to z + 2,
    // so the ring ends at 99 and 102, z - 1 and z + 3.
    EXPECT_TRUE(one.contains({99, z - 1}) && one.contains({102, z + 3}));

    // Two plots sharing a column of ring tiles count it once.
    const std::set<Tile> two = paved_tiles(std::vector{house(100, z), house(103, z)});
    // The plots span columns 99 to 102 and 102 to 105, so column 102 with its 5 rows would
    // otherwise be counted twice.
    EXPECT_EQ(two.size(), 20u + 20u - 5u);

    // At the map's corner the ring outside the map is never paved.
    const std::set<Tile> corner = paved_tiles(std::vector{house(0, 0)});
    for (const Tile& t : corner)
        EXPECT_TRUE(game::tile_in_grid(t.first, t.second) && land(t.first, t.second));
}

TEST(PavedTiles, plot_tiles_on_water_stay_water) {
    // A house right at a shore: part of its plot lies in the sea.
    std::optional<game::HouseSnapshot> shore;
    // Both loops test `!shore`, so the first match ends the whole search; x starts at 1 so that x
    // - 1 is still on the map.
    for (int32_t z = 1; z < game::MAP_HEIGHT && !shore; ++z) {
        for (int32_t x = 1; x < game::MAP_WIDTH - 3 && !shore; ++x) {
            if (land(x, z) && land(x + 1, z) && !land(x - 1, z)) shore = house(x, z);
        }
    }
    ASSERT_TRUE(shore);
    const std::set<Tile> paved = paved_tiles(std::vector{*shore});
    // The tile west of the footprint belongs to the ring, and the search chose this house because
    // that tile is water.
    EXPECT_FALSE(paved.contains({shore->tx - 1, shore->ty}));
    EXPECT_TRUE(paved.contains({shore->tx, shore->ty}));
}

// The world entered without houses, to watch the terrain chunks.
struct PathsWorld {
    testing::WorldApp w;
    PathsWorld() { w.go(AppState::Game); }

    // A chunk has several entities, one per tile kind drawn in it, so the ids are gathered in a
    // set per chunk.
    std::map<Tile, std::set<uint64_t>> chunks() {
        std::map<Tile, std::set<uint64_t>> out;
        for (auto [e, c] : w.world().query<engine::Entity, const TerrainChunk&>())
            out[{c.chunk_x, c.chunk_z}].insert(e.to_bits());
        return out;
    }
    // Replaces the whole list, not just one house, and the single frame is all the time the
    // repaving gets before a test looks.
    void set_houses(std::vector<game::HouseSnapshot> houses) {
        w.world().resource_mut<WorldState>().snapshot.houses = std::move(houses);
        w.frames(1);
    }
    // Chunks whose entities were all replaced; every other chunk must be untouched.
    std::set<Tile> rebuilt_since(const std::map<Tile, std::set<uint64_t>>& before) {
        std::set<Tile> rebuilt;
        const auto now = chunks();
        for (const auto& [chunk, ids] : before) {
            // `at` throws if a chunk has vanished, so a chunk that was there before must still
            // have entities now.
            if (now.at(chunk) == ids) continue;
            rebuilt.insert(chunk);
            for (const uint64_t id : ids) EXPECT_FALSE(now.at(chunk).contains(id)) << "every kind rebuilt";
            std::size_t kinds = 0;
            const TileSet paved_set(w.world().resource<PavedTiles>().tiles.begin(),
                                    w.world().resource<PavedTiles>().tiles.end());
            // The expected number of entities is worked out afresh by asking for a mesh of each
            // kind 0 to 11 with the current paving; a kind that yields no mesh must have no
            // entity.
            for (std::size_t k = 0; k < 12; ++k)
                kinds +=
                    build_chunk_mesh(chunk.first, chunk.second, static_cast<game::TileKind>(k), paved_set)
                        ? 1
                        : 0;
            EXPECT_EQ(now.at(chunk).size(), kinds);
        }
        return rebuilt;
    }
};

TEST(RebakeHousePaths, a_plot_across_a_chunk_border_rebuilds_both_chunks_and_nothing_else) {
    PathsWorld paths;
    // A house whose footprint starts on a chunk's first column: its ring lies in the chunk to the west.
    int32_t x = 0, z = -1;
    // With the house at column 64 the ring's west column is 63, so the plot touches chunk columns
    // 0 and 1. The next border is tried only if this one has no dry row.
    for (const int32_t border : {64, 128, 192, 256}) {
        z = dry_row_at(border);
        x = border;
        if (z >= 0) break;
    }
    ASSERT_GE(z, 0);
    const Tile chunk_west{x / 64 - 1, z / 64}, chunk_east{x / 64, z / 64};
    auto before = paths.chunks();
    paths.w.frames(1);
    EXPECT_TRUE(paths.rebuilt_since(before).empty()) << "no houses: nothing rebuilt";

    paths.set_houses({house(x, z)});
    const std::set<Tile> rebuilt = paths.rebuilt_since(before);
    std::set<Tile> want;
    // Derived from the paved tiles instead of written out, so the expectation still holds if the
    // chosen row makes the plot cross a border between chunk rows too.
    for (const Tile& t : paths.w.world().resource<PavedTiles>().tiles) want.insert(cell_of(t, CHUNK_SIZE));
    EXPECT_EQ(rebuilt, want);
    EXPECT_TRUE(rebuilt.contains(chunk_west) && rebuilt.contains(chunk_east));
    EXPECT_EQ(paths.w.world().resource<PavedTiles>().tiles, paved_tiles(std::vector{house(x, z)}));
}

TEST(RebakeHousePaths, removing_one_of_two_plots_keeps_the_shared_tiles_and_reordering_changes_nothing) {
    PathsWorld paths;
    const int32_t z = dry_row_at(100);
    paths.set_houses({house(100, z), house(103, z)});
    auto before = paths.chunks();

    paths.set_houses({house(103, z), house(100, z)});
    EXPECT_TRUE(paths.rebuilt_since(before).empty()) << "the same houses in another order";

    // Column 102 is also in the ring of the house that stays, while column 104 was in the
    // footprint of the removed one only.
    paths.set_houses({house(100, z)});
    const auto& paved = paths.w.world().resource<PavedTiles>().tiles;
    EXPECT_TRUE(paved.contains({102, z})) << "the shared ring column stays paved";
    EXPECT_FALSE(paved.contains({104, z}));
    EXPECT_EQ(paths.rebuilt_since(before).size(), 1u);
}

TEST(RebakeHousePaths, a_new_stay_paves_again_from_nothing) {
    PathsWorld paths;
    const int32_t z = dry_row_at(100);
    paths.set_houses({house(100, z)});
    paths.w.go(AppState::Characters);
    EXPECT_TRUE(paths.w.world().resource<PavedTiles>().tiles.empty());
    // No houses are set again here: the snapshot still lists the house, and the 20 tiles must come
    // back from it although leaving emptied the paving.
    paths.w.go(AppState::Game);
    paths.w.frames(1);
    EXPECT_EQ(paths.w.world().resource<PavedTiles>().tiles.size(), 20u);
    const Tile chunk = cell_of({100, z}, CHUNK_SIZE);
    // The paved tile's quad lies in exactly one mesh of its chunk, the Path one.
    const auto& meshes = paths.w.world().resource<engine::Assets<engine::Mesh>>();
    // Two opposite corners of the tile's quad. They are compared exactly, so their heights must
    // come from the same vertex_height the terrain uses.
    const glm::vec3 p0(100, game::vertex_height(100, z), z);
    const glm::vec3 p2(101, game::vertex_height(101, z + 1), z + 1);
    std::size_t meshes_with_tile = 0;
    for (auto [c, mesh] : paths.w.world().query<const TerrainChunk&, const engine::Mesh3d&>()) {
        const engine::Mesh* m = meshes.get(mesh.handle);
        if (!m || Tile{c.chunk_x, c.chunk_z} != chunk) continue;
        // Vertices come in groups of four per quad; testing v + 3 also copes with a mesh of fewer
        // than four positions.
        for (std::size_t v = 0; v + 3 < m->positions.size(); v += 4)
            meshes_with_tile += m->positions[v] == p0 && m->positions[v + 2] == p2 ? 1 : 0;
    }
    EXPECT_EQ(meshes_with_tile, 1u);
}

}  // namespace
}  // namespace client
