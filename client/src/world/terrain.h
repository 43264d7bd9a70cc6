#pragma once
// The island's ground as square chunks of 64 x 64 tiles, one mesh per chunk and tile kind, each drawn with
// its kind's terrain material. Plank tiles carry railings along every edge facing open water.
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/asset_data/assets.h"
#include "engine/asset_data/mesh.h"
#include "engine/ecs/commands.h"
#include "map/baked_map.h"
#include "world/mesh_parts.h"
#include "world/tile_set.h"

namespace client {

struct WorldAssets;

inline constexpr int32_t CHUNK_SIZE = 64;
inline constexpr int32_t CHUNK_COLUMNS = 5;  // 320 tiles
inline constexpr int32_t CHUNK_ROWS = 9;     // 576 tiles

// On every terrain mesh entity; all meshes of one chunk carry the same values.
struct TerrainChunk {
    int32_t chunk_x = 0;
    int32_t chunk_z = 0;
};

// The quarter turns of a tile's ground texture, and of the prop standing on it.
inline int32_t tile_quarter_turns(int32_t x, int32_t z) {
    return (x ^ (3 * z)) & 3;
}

// The mesh of the tiles of `kind` in the chunk, or none when it has no such tile. Paved tiles count as
// Path whatever their map kind. Positions are world coordinates.
std::optional<engine::Mesh> build_chunk_mesh(int32_t chunk_x, int32_t chunk_z, game::TileKind kind,
                                             const TileSet& paved);

// Appends the box between `min` and `max`: 24 vertices and 36 indices, faces counter-clockwise seen from
// outside, uvs one third per world unit like the plank tiles.
void push_cuboid(MeshParts& parts, glm::vec3 min, glm::vec3 max);

// Builds the chunk's meshes of every kind and spawns one terrain entity for each.
void spawn_terrain_chunk(engine::Commands& commands, engine::Assets<engine::Mesh>& meshes,
                         const WorldAssets& assets, int32_t chunk_x, int32_t chunk_z, const TileSet& paved);

}  // namespace client
