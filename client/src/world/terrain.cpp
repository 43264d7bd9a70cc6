/*
 * Turns the tile grid into drawable meshes, one chunk and one tile kind at a time.
 * spawn_terrain_chunk tries every kind; build_chunk_mesh scans the chunk for matching tiles and
 * lets push_tile append each one to a shared MeshParts, which becomes the mesh at the end. Wood
 * tiles add their railings as cuboids to the same arrays. Each helper takes its base index from
 * the current position count, so positions, normals and uvs must grow in step.
 */
#include "world/terrain.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/render_plugin.h"
#include "engine/transform/transform.h"
#include "map/island_map.h"
#include "world/game_entity.h"
#include "world/world_assets.h"

namespace client {

namespace {

using game::TileKind;

constexpr float THIRD = 0.33333334f;
constexpr std::array<glm::vec2, 4> TILE_CORNER_UVS = {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1),
                                                      glm::vec2(0, 1)};

// Adds the cross products of the two triangles that share the p[0]-p[2] diagonal, so the larger
// triangle weighs more. A level unit tile gives (0, 2, 0), scaled by 0.5 to (0, 1, 0). A zero sum
// makes the inverse infinite and an overflowing one makes it zero; both fall back to straight up.
glm::vec3 flat_normal(const std::array<glm::vec3, 4>& p) {
    const glm::vec3 sum = glm::cross(p[2] - p[0], p[1] - p[0]) + glm::cross(p[3] - p[0], p[2] - p[0]);
    const float inverse_length = 1.0f / std::sqrt(glm::dot(sum, sum));
    return std::isfinite(inverse_length) && inverse_length > 0.0f ? sum * inverse_length : glm::vec3(0, 1, 0);
}

// Corners are listed clockwise seen from above, so the indices run backwards to make both
// triangles face up. The split is the diagonal flat_normal assumes.
void push_quad_indices(MeshParts& parts, uint32_t l) {
    parts.indices.insert(parts.indices.end(), {l, l + 2, l + 1, l, l + 3, l + 2});
}

struct TileEdge {
    int32_t neighbour_dx, neighbour_dz;
    int32_t ax, az, bx, bz;  // corner offsets from the tile's own corner
};

// -z, +x, +z, -x.
constexpr std::array<TileEdge, 4> TILE_EDGES = {{
    {0, -1, 0, 0, 1, 0},
    {1, 0, 1, 0, 1, 1},
    {0, 1, 0, 1, 1, 1},
    {-1, 0, 0, 0, 0, 1},
}};

// Two posts and a rail along every edge of a plank tile that faces water.
void push_railings(MeshParts& parts, int32_t x, int32_t z) {
    for (const TileEdge& edge : TILE_EDGES) {
        if (game::tile_kind(x + edge.neighbour_dx, z + edge.neighbour_dz) != TileKind::Water) continue;
        const glm::vec2 a(static_cast<float>(x + edge.ax), static_cast<float>(z + edge.az));
        const glm::vec2 b(static_cast<float>(x + edge.bx), static_cast<float>(z + edge.bz));
        const float ha = game::vertex_height(x + edge.ax, z + edge.az);
        const float hb = game::vertex_height(x + edge.bx, z + edge.bz);
        // The rail is level, measured from the higher end, while post feet follow the slope. With
        // ends at 0.2 and 0.5, top is 1.02 and the post at one third runs from 0.26 to 1.02.
        const float top = std::max(ha, hb) + 0.52f;
        for (const float t : {THIRD, 0.6666667f}) {
            const glm::vec2 m = a + (b - a) * t;
            const float g = ha + (hb - ha) * t;
            push_cuboid(parts, {m.x - 0.04f, g - 0.04f, m.y - 0.04f}, {m.x + 0.04f, top, m.y + 0.04f});
        }
        glm::vec3 lo(std::min(a.x, b.x), top - 0.1f, std::min(a.y, b.y));
        glm::vec3 hi(std::max(a.x, b.x), top, std::max(a.y, b.y));
        // An edge has no width across its own direction, so that axis is widened to 0.07. Exact
        // comparison works because both ends come from the same integer coordinate.
        if (lo.x == hi.x) {
            lo.x = a.x - 0.035f;
            hi.x = a.x + 0.035f;
        }
        if (lo.z == hi.z) {
            lo.z = a.y - 0.035f;
            hi.z = a.y + 0.035f;
        }
        push_cuboid(parts, lo, hi);
    }
}

void push_tile(MeshParts& parts, int32_t x, int32_t z, TileKind kind) {
    // Must be read before the corners are appended, as the quad's indices count from it.
    const auto l = static_cast<uint32_t>(parts.positions.size());
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    const std::array<glm::vec3, 4> p = {
        glm::vec3(fx, game::vertex_height(x, z), fz),
        glm::vec3(fx + 1.0f, game::vertex_height(x + 1, z), fz),
        glm::vec3(fx + 1.0f, game::vertex_height(x + 1, z + 1), fz + 1.0f),
        glm::vec3(fx, game::vertex_height(x, z + 1), fz + 1.0f),
    };
    parts.positions.insert(parts.positions.end(), p.begin(), p.end());
    parts.normals.insert(parts.normals.end(), 4, flat_normal(p));
    if (kind == TileKind::Wood) {
        // Planks run on across neighbouring tiles, along z where the strip runs along z.
        const bool along_z =
            game::tile_kind(x, z - 1) == TileKind::Wood || game::tile_kind(x, z + 1) == TileKind::Wood;
        for (const glm::vec3& v : p) {
            // World coordinates keep the texture continuous from tile to tile: x = 4 gives 1.33 on
            // both tiles that meet there. Values pass 1, so the wood texture needs a repeating
            // sampler.
            const glm::vec2 uv(v.x / 3.0f, v.z / 3.0f);
            parts.uvs.push_back(along_z ? glm::vec2(uv.y, uv.x) : uv);
        }
    } else {
        // Starts the corner uvs r places further on, turning the texture. Tile (1, 1) gives r = 2,
        // so its first corner gets (1, 1). The mask keeps r within 0 to 3 for negative coordinates
        // too.
        const int32_t r = tile_quarter_turns(x, z);
        for (int32_t k = 0; k < 4; ++k) parts.uvs.push_back(TILE_CORNER_UVS[(r + k) % 4]);
    }
    push_quad_indices(parts, l);
    if (kind == TileKind::Wood) push_railings(parts, x, z);
}

}  // namespace

std::optional<engine::Mesh> build_chunk_mesh(int32_t chunk_x, int32_t chunk_z, TileKind kind,
                                             const TileSet& paved) {
    const int32_t x0 = chunk_x * CHUNK_SIZE;
    const int32_t z0 = chunk_z * CHUNK_SIZE;
    // Used by both passes below, so the count and the tiles built agree. A paved tile leaves its
    // map kind's mesh and joins the Path mesh, never both.
    const auto belongs = [&](int32_t x, int32_t z) {
        const TileKind own =
            !paved.empty() && paved.contains({x, z}) ? TileKind::Path : game::tile_kind(x, z);
        return own == kind;
    };
    std::size_t tiles = 0;
    for (int32_t z = z0; z < z0 + CHUNK_SIZE; ++z) {
        for (int32_t x = x0; x < x0 + CHUNK_SIZE; ++x) tiles += belongs(x, z) ? 1 : 0;
    }
    if (tiles == 0) return std::nullopt;
    // Allocated once: railings, rare, may grow the arrays further.
    MeshParts parts;
    // Tiles share no vertices, because each has its own normal and uvs. A chunk filled by one kind
    // reserves 16384 vertices and 24576 indices.
    parts.positions.reserve(tiles * 4);
    parts.normals.reserve(tiles * 4);
    parts.uvs.reserve(tiles * 4);
    parts.indices.reserve(tiles * 6);
    for (int32_t z = z0; z < z0 + CHUNK_SIZE; ++z) {
        for (int32_t x = x0; x < x0 + CHUNK_SIZE; ++x) {
            if (belongs(x, z)) push_tile(parts, x, z, kind);
        }
    }
    return to_mesh(std::move(parts));
}

// Expects min to be no greater than max on each axis, or faces turn inside out. Corners are not
// shared between faces, which keeps the edges hard.
void push_cuboid(MeshParts& parts, glm::vec3 min, glm::vec3 max) {
    const auto [x0, y0, z0] = std::array{min.x, min.y, min.z};
    const auto [x1, y1, z1] = std::array{max.x, max.y, max.z};
    struct Face {
        glm::vec3 normal;
        std::array<glm::vec3, 4> corners;
        // Which coordinates become u and v: a side facing x uses z and y, so the texture stays
        // upright.
        int u_axis, v_axis;
    };
    const std::array<Face, 6> faces = {{
        {{0, 1, 0}, {{{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}}}, 0, 2},
        {{0, -1, 0}, {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}}, 0, 2},
        {{0, 0, 1}, {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}}, 0, 1},
        {{0, 0, -1}, {{{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}}}, 0, 1},
        {{1, 0, 0}, {{{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}}}, 2, 1},
        {{-1, 0, 0}, {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}}, 2, 1},
    }};
    for (const Face& face : faces) {
        const auto l = static_cast<uint32_t>(parts.positions.size());
        for (const glm::vec3& c : face.corners) {
            parts.positions.push_back(c);
            parts.normals.push_back(face.normal);
            parts.uvs.emplace_back(c[face.u_axis] * THIRD, c[face.v_axis] * THIRD);
        }
        parts.indices.insert(parts.indices.end(), {l, l + 1, l + 2, l, l + 2, l + 3});
    }
}

void spawn_terrain_chunk(engine::Commands& commands, engine::Assets<engine::Mesh>& meshes,
                         const WorldAssets& assets, int32_t chunk_x, int32_t chunk_z, const TileSet& paved) {
    for (std::size_t k = 0; k < TILE_KIND_COUNT; ++k) {
        const auto kind = static_cast<TileKind>(k);
        std::optional<engine::Mesh> mesh = build_chunk_mesh(chunk_x, chunk_z, kind, paved);
        if (!mesh) continue;
        // The transform stays at identity because the vertices already hold world positions; an
        // offset here would shift the chunk twice.
        commands.spawn(GameEntity{}, TerrainChunk{chunk_x, chunk_z},
                       engine::Mesh3d{meshes.add(std::move(*mesh))},
                       engine::MeshMaterial3d{assets.terrain_material(kind)}, engine::Transform{});
    }
}

}  // namespace client
