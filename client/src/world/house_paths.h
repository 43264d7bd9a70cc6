#pragma once
// Paved house plots: the ground of every house's footprint and of the one-tile ring around it is drawn as
// Path, except where the map has water; terrain chunks are rebuilt when the paved tiles change.
#include <set>
#include <span>
#include <vector>

#include "engine/asset_data/assets.h"
#include "engine/asset_data/mesh.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "map/house_plots.h"
#include "proto/records.h"
#include "state/client_state.h"
#include "world/terrain.h"

namespace client {

struct WorldAssets;

// The paved tiles the spawned terrain chunks show; empty whenever the world is entered.
struct PavedTiles {
    std::set<Tile> tiles;
};

// The plot tiles of every house that are not water on the map.
std::set<Tile> paved_tiles(std::span<const game::HouseSnapshot> houses);

// The footprints PavedTiles was last made from, so an unchanged frame costs one comparison.
struct PavedInputs {
    std::vector<game::Footprint> footprints;
    bool valid = false;
};

// Per frame in the world: rebuilds every kind of each chunk in which a tile became paved or stopped being
// paved.
void rebake_house_paths(engine::Commands& commands, engine::ResMut<PavedTiles> paved,
                        engine::Res<WorldState> world, engine::Res<WorldAssets> assets,
                        engine::Query<engine::Entity, const TerrainChunk&> chunks,
                        engine::ResMut<engine::Assets<engine::Mesh>> meshes,
                        engine::Local<PavedInputs> inputs);

}  // namespace client
