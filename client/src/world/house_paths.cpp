/*
 * Keeps the spawned terrain chunks in step with the ground that houses pave. Each run passes two
 * gates, unchanged footprints and then an unchanged tile set, before it touches a chunk. Past
 * them, the difference between the old and new sets picks the chunks to despawn and spawn again,
 * and the new set is stored as what the terrain now shows.
 */
#include "world/house_paths.h"

#include <algorithm>
#include <iterator>

#include "map/island_map.h"
#include "world/house_plots.h"
#include "world/terrain.h"
#include "world/tile_set.h"
#include "world/world_assets.h"

namespace client {

namespace {

std::set<Tile> paved_from(std::span<const game::Footprint> footprints) {
    // Rings of neighbouring houses may overlap; the set keeps each shared tile once.
    std::set<Tile> tiles;
    for_each_plot_tile(footprints, [&](Tile t) {
        if (game::tile_kind(t.first, t.second) != game::TileKind::Water) tiles.insert(t);
    });
    return tiles;
}

}  // namespace

std::set<Tile> paved_tiles(std::span<const game::HouseSnapshot> houses) {
    return paved_from(house_footprints(houses));
}

void rebake_house_paths(engine::Commands& commands, engine::ResMut<PavedTiles> paved,
                        engine::Res<WorldState> world, engine::Res<WorldAssets> assets,
                        engine::Query<engine::Entity, const TerrainChunk&> chunks,
                        engine::ResMut<engine::Assets<engine::Mesh>> meshes,
                        engine::Local<PavedInputs> inputs) {
    std::vector<game::Footprint> footprints = house_footprints(world->snapshot.houses);
    // Someone else (leaving the world) may have emptied the set since the last run.
    if (inputs->valid && !paved.is_changed() && footprints == inputs->footprints) return;

    std::set<Tile> now = paved_from(footprints);
    // Recorded before the next early return, so that new footprints covering the same tiles are
    // not worked out again on the following run.
    inputs->footprints = std::move(footprints);
    inputs->valid = true;
    if (now == paved.get().tiles) return;

    std::vector<Tile> changed;
    // Needs both ranges sorted alike, which two std::set<Tile> are. It yields the tiles in exactly
    // one of them: newly paved or no longer paved.
    std::set_symmetric_difference(now.begin(), now.end(), paved.get().tiles.begin(), paved.get().tiles.end(),
                                  std::back_inserter(changed));
    // A set, so a chunk with several changed tiles is rebuilt once.
    TileSet dirty;
    for (const Tile& t : changed) dirty.insert(cell_of(t, CHUNK_SIZE));
    const TileSet paved_set(now.begin(), now.end());
    for (const Tile& chunk : dirty) {
        for (auto [entity, terrain] : chunks) {
            if (terrain.chunk_x == chunk.first && terrain.chunk_z == chunk.second)
                commands.entity(entity).despawn();
        }
        spawn_terrain_chunk(commands, *meshes, *assets, chunk.first, chunk.second, paved_set);
    }
    paved->tiles = std::move(now);
}

}  // namespace client
