/*
 * Builds the sea from two meshes at fixed heights and spawns an entity for each. The surface is
 * pieced together from 2 x 2 squares, tested one by one against the terrain's vertex heights,
 * while the floor is a single quad over the full extent. Both go through push_flat_quad and differ
 * in their uvs.
 */
#include "world/water.h"

#include <array>

#include "engine/render/render_plugin.h"
#include "engine/render/shadow.h"
#include "engine/transform/transform.h"
#include "map/island_map.h"
#include "world/game_entity.h"
#include "world/mesh_parts.h"
#include "world/world_assets.h"

namespace client {

namespace {

// The squares reach 12 tiles beyond the map on every side.
constexpr int32_t FIRST_CORNER = -12;
// The near corner of the last square, which ends at 332, 12 past the map's 320 columns.
constexpr int32_t LAST_CORNER_X = 330;
// Likewise, the last row of squares ends at 588, 12 past 576.
constexpr int32_t LAST_CORNER_Z = 586;
// Slightly above the surface at 0, so ground at 0.01 still gets water and the sheet reaches under
// the shoreline.
constexpr float WET_BELOW = 0.02f;

// Tests all nine vertices, including the middle ones, so a dip in the centre of a square with dry
// corners is found.
bool square_gets_water(int32_t x0, int32_t z0) {
    for (int32_t j = 0; j <= 2; ++j) {
        for (int32_t i = 0; i <= 2; ++i) {
            if (game::vertex_height(x0 + i, z0 + j) < WET_BELOW) return true;
        }
    }
    return false;
}

void push_flat_quad(MeshParts& parts, const std::array<glm::vec3, 4>& corners, bool water_uvs) {
    const auto b = static_cast<uint32_t>(parts.positions.size());
    for (const glm::vec3& c : corners) {
        parts.positions.push_back(c);
        parts.normals.emplace_back(0, 1, 0);
        // World-based uvs let the texture run on across squares and go negative west of the
        // origin, so the texture has to repeat. The floor's material has no texture, so zeros will
        // do.
        parts.uvs.push_back(water_uvs ? glm::vec2(c.x, c.z) * (1.0f / WATER_UV_PERIOD) : glm::vec2(0.0f));
    }
    // Reversed order, since the corners come clockwise seen from above and the quad must face up.
    parts.indices.insert(parts.indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
}

}  // namespace

engine::CustomMaterial water_material(engine::AssetServer& server, engine::Handle<engine::Image> texture) {
    engine::CustomMaterial m;
    m.vertex_shader = server.load<engine::Shader>("shaders/water.vert");
    m.fragment_shader = server.load<engine::Shader>("shaders/water.frag");
    m.vec4s = {{"u_water_params", {0.55f, 0.8f, 1.0f, 0.42f}}};
    m.textures = {{"u_water_texture", std::move(texture)}};
    m.alpha_mode = engine::AlphaMode::Blend;
    return m;
}

engine::Mesh build_water_mesh() {
    MeshParts parts;
    // The bounds are inclusive because they name starting corners; stepping by 2 from -12 lands
    // exactly on them.
    for (int32_t z0 = FIRST_CORNER; z0 <= LAST_CORNER_Z; z0 += 2) {
        for (int32_t x0 = FIRST_CORNER; x0 <= LAST_CORNER_X; x0 += 2) {
            if (!square_gets_water(x0, z0)) continue;
            const float x = static_cast<float>(x0);
            const float z = static_cast<float>(z0);
            push_flat_quad(parts, {{{x, 0, z}, {x + 2, 0, z}, {x + 2, 0, z + 2}, {x, 0, z + 2}}}, true);
        }
    }
    return to_mesh(std::move(parts));
}

engine::Mesh build_sea_floor_mesh() {
    MeshParts parts;
    const float lo = static_cast<float>(FIRST_CORNER);
    const float hi_x = static_cast<float>(LAST_CORNER_X + 2);
    const float hi_z = static_cast<float>(LAST_CORNER_Z + 2);
    const float y = SEA_FLOOR_HEIGHT;
    push_flat_quad(parts, {{{lo, y, lo}, {hi_x, y, lo}, {hi_x, y, hi_z}, {lo, y, hi_z}}}, false);
    return to_mesh(std::move(parts));
}

void spawn_water(engine::Commands& commands, engine::Assets<engine::Mesh>& meshes,
                 const WorldAssets& assets) {
    commands.spawn(GameEntity{}, WaterSurface{}, engine::NotShadowCaster{}, engine::NotShadowReceiver{},
                   engine::Mesh3d{meshes.add(build_water_mesh())},
                   engine::CustomMaterial3d{assets.water_material}, engine::Transform{});
    commands.spawn(GameEntity{}, engine::Mesh3d{meshes.add(build_sea_floor_mesh())},
                   engine::MeshMaterial3d{assets.sea_floor_material}, engine::Transform{});
}

}  // namespace client
