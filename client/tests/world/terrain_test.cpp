/*
 * Checks the ground mesh built for one chunk and one tile kind against the island map. Most tests
 * search the map for a tile with the property they need, build the mesh of its chunk, find the
 * tile's quad by its corner positions and read the vertices from there. That relies on a fixed
 * layout: a quad is four consecutive vertices, and the railing boxes of a plank follow its quad
 * with 24 vertices each. Expected sizes are counted from the map separately, so they follow the
 * island when it changes.
 */
#include "world/terrain.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "map/island_map.h"
#include "world/tile_set.h"

namespace client {
namespace {

using game::TileKind;

// The default for mesh_of_tile; with an empty set each tile stays in the mesh of its own map kind.
const TileSet kNothingPaved;

// Scans row by row from (0, 0), so the same map gives the same tile on each run. Callers that
// dereference the result at once rely on the map having such a tile.
std::optional<Tile> find_tile(const std::function<bool(int32_t, int32_t)>& wanted) {
    for (int32_t z = 0; z < game::MAP_HEIGHT; ++z) {
        for (int32_t x = 0; x < game::MAP_WIDTH; ++x) {
            if (wanted(x, z)) return Tile{x, z};
        }
    }
    return std::nullopt;
}

// Integer division rounds towards zero, so this is right for tiles from 0 up, which is what
// find_tile returns. With chunks of 64, tile (130, 70) lies in chunk (2, 1).
Tile chunk_of(Tile t) {
    return {t.first / CHUNK_SIZE, t.second / CHUNK_SIZE};
}

// std::get throws if the mesh holds another index type, so a changed format fails the test instead
// of being misread.
const std::vector<uint32_t>& indices_of(const engine::Mesh& mesh) {
    return std::get<std::vector<uint32_t>>(mesh.indices);
}

// The first vertex of tile (x, z)'s quad in a chunk mesh, found by its first and third corners.
std::optional<std::size_t> quad_of(const engine::Mesh& mesh, int32_t x, int32_t z) {
    const glm::vec3 p0(x, game::vertex_height(x, z), z);
    const glm::vec3 p2(x + 1, game::vertex_height(x + 1, z + 1), z + 1);
    // Steps of four stay in line with the quads even past railings, since a box's 24 vertices are
    // a multiple of four. Writing the bound as v + 3 < size also copes with an empty mesh, where
    // size - 3 would wrap around.
    for (std::size_t v = 0; v + 3 < mesh.positions.size(); v += 4) {
        // Exact comparison works because p0 and p2 take their heights from the same map function
        // the mesh is expected to follow.
        if (mesh.positions[v] == p0 && mesh.positions[v + 2] == p2) return v;
    }
    return std::nullopt;
}

// Builds the mesh of the whole chunk around t, not of t alone; the result is empty when the chunk
// has no tile of that kind.
std::optional<engine::Mesh> mesh_of_tile(Tile t, TileKind kind, const TileSet& paved = kNothingPaved) {
    const Tile c = chunk_of(t);
    return build_chunk_mesh(c.first, c.second, kind, paved);
}

// --- tile geometry ---

TEST(TerrainChunk, a_tile_quad_has_the_map_corner_heights_and_faces_up) {
    const Tile t = *find_tile([](int32_t x, int32_t z) { return game::tile_kind(x, z) == TileKind::Grass; });
    const auto mesh = mesh_of_tile(t, TileKind::Grass);
    ASSERT_TRUE(mesh);
    const auto v = quad_of(*mesh, t.first, t.second);
    ASSERT_TRUE(v);
    const auto [x, z] = t;
    EXPECT_EQ(mesh->positions[*v + 1], glm::vec3(x + 1, game::vertex_height(x + 1, z), z));
    EXPECT_EQ(mesh->positions[*v + 3], glm::vec3(x, game::vertex_height(x, z + 1), z + 1));
    // Two triangles, counter-clockwise seen from above: l, l+2, l+1 and l, l+3, l+2.
    const auto& idx = indices_of(*mesh);
    // Vertex l opens both of its triangles and quads do not share vertices, so the first place it
    // occurs is the start of the quad's six indices.
    const auto first = static_cast<std::size_t>(std::find(idx.begin(), idx.end(), *v) - idx.begin());
    const auto l = static_cast<uint32_t>(*v);
    EXPECT_EQ(std::vector<uint32_t>(idx.begin() + static_cast<long>(first),
                                    idx.begin() + static_cast<long>(first) + 6),
              (std::vector<uint32_t>{l, l + 2, l + 1, l, l + 3, l + 2}));
    const glm::vec3 a = mesh->positions[idx[first]], b = mesh->positions[idx[first + 1]],
                    c = mesh->positions[idx[first + 2]];
    // On a flat tile the edges are (1, 0, 1) and (1, 0, 0), so y is 1 * 1 - 1 * 0 = 1.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "front face up";
}

TEST(TerrainChunk, normals_are_flat_per_tile_from_the_corner_heights) {
    struct Case {
        const char* name;
        std::function<bool(float, float, float, float)> corners;  // h00, h10, h11, h01
    };
    // The sloped tile needs h00 + h01 to differ from h10 + h11, which keeps the x part of its
    // normal from being zero.
    const Case cases[] = {
        {"flat", [](float a, float b, float c, float d) { return a == b && b == c && c == d; }},
        {"sloped", [](float a, float b, float c, float d) { return a != c && b != d && a + d != b + c; }},
    };
    for (const Case& k : cases) {
        const auto t = find_tile([&](int32_t x, int32_t z) {
            return game::tile_kind(x, z) != TileKind::Wood &&
                   k.corners(game::vertex_height(x, z), game::vertex_height(x + 1, z),
                             game::vertex_height(x + 1, z + 1), game::vertex_height(x, z + 1));
        });
        ASSERT_TRUE(t) << k.name;
        const auto [x, z] = *t;
        const auto mesh = mesh_of_tile(*t, game::tile_kind(x, z));
        const auto v = quad_of(*mesh, x, z);
        ASSERT_TRUE(v) << k.name;
        const float h00 = game::vertex_height(x, z), h10 = game::vertex_height(x + 1, z),
                    h11 = game::vertex_height(x + 1, z + 1), h01 = game::vertex_height(x, z + 1);
        // Each part is the height difference between opposite edges, summed over two corners,
        // which is why y is 2 and not 1. With h00 = h01 = 0 and h10 = h11 = 1 this is (-2, 2, 0)
        // before scaling, leaning away from the rise. All four vertices must share it, or the tile
        // would be shaded as a curve.
        const glm::vec3 want = glm::normalize(glm::vec3(h00 + h01 - h10 - h11, 2.0f, h00 + h10 - h01 - h11));
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(glm::distance(mesh->normals[*v + i], want), 0.0f, 1e-6f) << k.name;
        }
    }
}

TEST(TerrainChunk, ground_textures_turn_by_the_tile_quarter_turns) {
    struct Case {
        Tile tile;
        std::array<glm::vec2, 4> uvs;
    };
    // With r quarter turns, vertex k takes entry (r + k) % 4 of (0,0), (1,0), (1,1), (0,1). For r
    // = 3, vertex 0 gets (0, 1) and vertex 1 wraps round to (0, 0).
    const Case cases[] = {
        {{0, 0}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},  // r = 0
        {{1, 0}, {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}}},  // r = 1
        {{0, 1}, {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}},  // r = 3
        {{2, 0}, {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}},  // r = 2
    };
    for (const Case& c : cases) {
        const TileKind kind = game::tile_kind(c.tile.first, c.tile.second);
        // These tiles are fixed, so the map must not have planks there: planks take their
        // coordinates from world position and do not turn.
        ASSERT_NE(kind, TileKind::Wood);
        const auto mesh = mesh_of_tile(c.tile, kind);
        const auto v = quad_of(*mesh, c.tile.first, c.tile.second);
        ASSERT_TRUE(v);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(mesh->uv0[*v + k], c.uvs[k]) << c.tile.first << "," << k;
    }
    EXPECT_EQ(tile_quarter_turns(64, 0), tile_quarter_turns(0, 0))
        << "the chunk origin never changes the turn";
    EXPECT_EQ(tile_quarter_turns(5, 2), 3);
}

TEST(TerrainChunk, planks_run_on_along_their_strip_in_world_units_of_three) {
    // A plank strip two tiles wide runs along x, so every plank has a plank beside it in z: swapped axes.
    const Tile t = *find_tile([](int32_t x, int32_t z) {
        return game::tile_kind(x, z) == TileKind::Wood && game::tile_kind(x, z + 1) == TileKind::Wood;
    });
    const auto mesh = mesh_of_tile(t, TileKind::Wood);
    const auto v = quad_of(*mesh, t.first, t.second);
    ASSERT_TRUE(v);
    for (std::size_t k = 0; k < 4; ++k) {
        const glm::vec3 p = mesh->positions[*v + k];
        // Using world position instead of tile corners lets the texture run across tile edges
        // without a break. At x = 6, z = 3 the coordinates are (1, 2).
        EXPECT_EQ(mesh->uv0[*v + k], glm::vec2(p.z / 3.0f, p.x / 3.0f));
    }
}

// --- railings ---

struct Box {
    glm::vec3 min, max;
};

// Takes the bounds of 24 vertices from first on, which must be the first vertex of a box, or the
// bounds would mix two boxes.
Box box_of(const engine::Mesh& mesh, std::size_t first) {
    Box b{mesh.positions[first], mesh.positions[first]};
    for (std::size_t i = first; i < first + 24; ++i) {
        b.min = glm::min(b.min, mesh.positions[i]);
        b.max = glm::max(b.max, mesh.positions[i]);
    }
    return b;
}

void expect_box(const Box& got, glm::vec3 min, glm::vec3 max, const char* what) {
    EXPECT_NEAR(glm::distance(got.min, min), 0.0f, 1e-5f) << what;
    EXPECT_NEAR(glm::distance(got.max, max), 0.0f, 1e-5f) << what;
}

TEST(TerrainChunk, a_plank_edge_facing_water_gets_two_posts_and_a_rail) {
    const Tile t = *find_tile([](int32_t x, int32_t z) {
        return game::tile_kind(x, z) == TileKind::Wood && game::tile_kind(x, z - 1) == TileKind::Water;
    });
    const auto [x, z] = t;
    const auto mesh = mesh_of_tile(t, TileKind::Wood);
    const auto v = quad_of(*mesh, x, z);
    ASSERT_TRUE(v);
    // The -z edge comes first: corners (x, z) and (x + 1, z).
    const float ha = game::vertex_height(x, z);
    const float hb = game::vertex_height(x + 1, z);
    // Measured from the higher corner, so the rail is level even where the ground under it slopes.
    const float top = std::max(ha, hb) + 0.52f;
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    // Posts stand at one and two thirds of the edge, with feet 0.04 below the interpolated ground.
    // With ha = 1.0 and hb = 1.3 the ground is 1.1 and 1.2 there, while both posts end at 1.82.
    for (int post = 0; post < 2; ++post) {
        const float t_along = post == 0 ? 0.33333334f : 0.6666667f;
        const float g = ha + (hb - ha) * t_along;
        const float mx = fx + t_along;
        expect_box(box_of(*mesh, *v + 4 + 24 * static_cast<std::size_t>(post)),
                   {mx - 0.04f, g - 0.04f, fz - 0.04f}, {mx + 0.04f, top, fz + 0.04f}, "post");
    }
    // The rail comes after the quad and both posts: 4 + 2 * 24 = 52.
    expect_box(box_of(*mesh, *v + 52), {fx, top - 0.1f, fz - 0.035f}, {fx + 1.0f, top, fz + 0.035f}, "rail");
}

TEST(TerrainChunk, a_cuboid_has_24_vertices_faces_wound_outwards_and_plank_sized_uvs) {
    MeshParts parts;
    parts.positions.resize(5);  // boxes are appended after what is there
    parts.normals.resize(5);
    parts.uvs.resize(5);
    push_cuboid(parts, {1, 2, 3}, {1.5f, 3.5f, 6});
    ASSERT_EQ(parts.positions.size(), 5u + 24u);
    ASSERT_EQ(parts.indices.size(), 36u);
    for (std::size_t i = 0; i < 36; i += 3) {
        const glm::vec3 a = parts.positions[parts.indices[i]], b = parts.positions[parts.indices[i + 1]],
                        c = parts.positions[parts.indices[i + 2]];
        const glm::vec3 n = parts.normals[parts.indices[i]];
        // Tests the winding against the stored normal, so the two have to agree on every face; the
        // normals checked below tie this to the outside for two of them.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << i / 3;
        // Indices count from the start of the shared buffer, so a box appended after five vertices
        // must not refer to the first five.
        EXPECT_GE(parts.indices[i], 5u);
    }
    // The top face: x and z, a third of a world unit each.
    EXPECT_EQ(parts.normals[5], glm::vec3(0, 1, 0));
    EXPECT_EQ(parts.positions[5], glm::vec3(1, 3.5f, 6));
    EXPECT_EQ(parts.uvs[5], glm::vec2(1 * 0.33333334f, 6 * 0.33333334f));
    // The +x side: z and y.
    EXPECT_EQ(parts.normals[5 + 16], glm::vec3(1, 0, 0));
    // Vertex 16 of the box starts its fifth face. Its corner has z = 6 and y = 2, giving about (2,
    // 0.667).
    EXPECT_EQ(parts.uvs[5 + 16], glm::vec2(6 * 0.33333334f, 2 * 0.33333334f));
}

// --- chunks and kinds ---

// Counted from the map alone: a quad per tile and, for planks, three boxes per edge facing water.
struct Counts {
    std::size_t vertices = 0, triangles = 0;
};
// A plank with one edge on water adds 4 + 72 = 76 vertices and 2 + 36 = 38 triangles.
Counts expected_counts(int32_t cx, int32_t cz, TileKind kind) {
    Counts c;
    for (int32_t z = cz * 64; z < cz * 64 + 64; ++z) {
        for (int32_t x = cx * 64; x < cx * 64 + 64; ++x) {
            if (game::tile_kind(x, z) != kind) continue;
            c.vertices += 4;
            c.triangles += 2;
            if (kind != TileKind::Wood) continue;
            // Neighbours are looked up on the map and may lie in the next chunk, so a railing on a
            // chunk border is counted too.
            for (const Tile& n : {Tile{x, z - 1}, Tile{x + 1, z}, Tile{x, z + 1}, Tile{x - 1, z}}) {
                if (game::tile_kind(n.first, n.second) != TileKind::Water) continue;
                c.vertices += 3 * 24;
                c.triangles += 3 * 12;
            }
        }
    }
    return c;
}

TEST(TerrainChunk, a_whole_chunk_has_the_vertices_and_triangles_its_tiles_give) {
    const Tile plank =
        *find_tile([](int32_t x, int32_t z) { return game::tile_kind(x, z) == TileKind::Wood; });
    const Tile chunk = chunk_of(plank);
    Counts total_want, total_got;
    for (std::size_t k = 0; k < 12; ++k) {
        const auto kind = static_cast<TileKind>(k);
        const Counts want = expected_counts(chunk.first, chunk.second, kind);
        const auto mesh = build_chunk_mesh(chunk.first, chunk.second, kind, kNothingPaved);
        // A kind without tiles must give no mesh at all, not an empty one.
        EXPECT_EQ(mesh.has_value(), want.vertices > 0) << "kind " << k;
        if (!mesh) continue;
        EXPECT_EQ(mesh->positions.size(), want.vertices) << "kind " << k;
        EXPECT_EQ(mesh->normals.size(), want.vertices);
        EXPECT_EQ(mesh->uv0.size(), want.vertices);
        EXPECT_EQ(indices_of(*mesh).size(), want.triangles * 3) << "kind " << k;
        total_want.vertices += want.vertices;
        total_got.vertices += mesh->positions.size();
    }
    // Guards the test itself against a chunk with hardly any planks, where the railing counts
    // would prove little; 64 planks without railings would give just 256 vertices.
    EXPECT_GT(expected_counts(chunk.first, chunk.second, TileKind::Wood).vertices, 4u * 64u)
        << "the chunk has planks with railings";
    EXPECT_EQ(total_got.vertices, total_want.vertices);
}

TEST(TerrainChunk, paved_tiles_join_the_path_mesh_and_leave_their_own) {
    const Tile grass =
        *find_tile([](int32_t x, int32_t z) { return game::tile_kind(x, z) == TileKind::Grass; });
    const Tile plank = *find_tile([](int32_t x, int32_t z) {
        return game::tile_kind(x, z) == TileKind::Wood && game::tile_kind(x, z - 1) == TileKind::Water;
    });
    // The plank borders water, so it would have a railing if paving did not take that away.
    for (const Tile& t : {grass, plank}) {
        const TileKind own = game::tile_kind(t.first, t.second);
        const TileSet paved{t};
        const auto own_mesh = mesh_of_tile(t, own, paved);
        // No mesh at all is fine too: the paved tile may have been the only one of its kind in the
        // chunk.
        EXPECT_FALSE(own_mesh && quad_of(*own_mesh, t.first, t.second)) << "left its own kind's mesh";
        const auto path = mesh_of_tile(t, TileKind::Path, paved);
        ASSERT_TRUE(path);
        const auto v = quad_of(*path, t.first, t.second);
        ASSERT_TRUE(v);
        // A paved plank must take the turned tile corners like other ground, not the world
        // coordinates of planks.
        const int32_t r = tile_quarter_turns(t.first, t.second);
        const std::array<glm::vec2, 4> corners = {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1),
                                                  glm::vec2(0, 1)};
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(path->uv0[*v + k], corners[(static_cast<std::size_t>(r) + k) % 4]);
        // The same chunk without paving is the baseline; a railing left behind would add at least
        // 72 vertices to the 4 expected.
        const auto unpaved_path = mesh_of_tile(t, TileKind::Path);
        const std::size_t before = unpaved_path ? unpaved_path->positions.size() : 0;
        EXPECT_EQ(path->positions.size(), before + 4) << "a quad and no railing";
    }
}

TEST(TerrainChunk, a_chunk_without_a_kind_has_no_mesh_and_the_last_chunk_stays_on_the_map) {
    std::size_t empty = 0;
    for (std::size_t k = 0; k < 12; ++k) {
        const auto mesh = build_chunk_mesh(4, 8, static_cast<TileKind>(k), kNothingPaved);
        if (!mesh) {
            ++empty;
            continue;
        }
        // Chunk (4, 8) covers x from 256 to 320 and z from 512 to 576. The 0.1 leaves room for
        // railing posts, which reach 0.04 past the tile edge.
        for (const glm::vec3& p : mesh->positions) {
            EXPECT_GE(p.x, 256.0f - 0.1f);
            EXPECT_LE(p.x, 320.0f + 0.1f);
            EXPECT_GE(p.z, 512.0f - 0.1f);
            EXPECT_LE(p.z, 576.0f + 0.1f);
        }
    }
    EXPECT_GT(empty, 0u);
}

}  // namespace
}  // namespace client
