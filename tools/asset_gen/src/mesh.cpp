/*
 * Builds simple solids as indexed triangle meshes and offers the operations to place, join and
 * facet them. Positions, normals and uvs are parallel arrays that must grow together, and each
 * three indices form a triangle, wound counter-clockwise seen from outside. The solids are made at
 * the origin; transformed moves them with a matrix, usually from trs, and append merges them into
 * one mesh. faceted relies on the winding, as it derives its normals from it.
 */
#include "mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "angles.h"

namespace asset_gen {

namespace {

// Expects the corners counter-clockwise from the bottom left as seen from outside, which matches
// the uvs, where v = 1 is the bottom. The normal is taken as given and must agree with that order.
// Corners are not shared with other faces, so edges stay hard.
void add_quad(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (glm::vec3 p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    for (glm::vec2 uv : {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)})
        mesh.uvs.push_back(uv);
    // Two triangles share the diagonal from a to c.
    for (uint32_t i : {0U, 1U, 2U, 0U, 2U, 3U}) mesh.indices.push_back(base + i);
}

void add_triangle(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    // The normal follows from the winding, so swapping two corners would turn the face round. The
    // corners must not lie on one line, or there is no direction to normalise.
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    for (glm::vec3 p : {a, b, c}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    for (glm::vec2 uv : {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(0.5F, 0)}) mesh.uvs.push_back(uv);
    for (uint32_t i : {0U, 1U, 2U}) mesh.indices.push_back(base + i);
}

// A cap disc at height y facing up or down.
void add_cap(Mesh& mesh, float radius, float y, int segments, bool up) {
    // A cone's tip has no disc to close.
    if (radius <= 0.0F) return;
    const auto centre = static_cast<uint32_t>(mesh.positions.size());
    const glm::vec3 normal(0, up ? 1 : -1, 0);
    mesh.positions.emplace_back(0, y, 0);
    mesh.normals.push_back(normal);
    mesh.uvs.emplace_back(0.5F, 0.5F);
    // The rim has one vertex more than there are segments; the last repeats the first position, so
    // the index a + 1 below needs no wrapping.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        mesh.positions.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
        mesh.normals.push_back(normal);
        mesh.uvs.emplace_back(0.5F + 0.5F * std::cos(a), 0.5F + 0.5F * std::sin(a));
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
        if (up) {
            // Growing angles run from +x towards +z, which is clockwise seen from above, so the
            // upward cap takes its rim vertices in reverse.
            mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
        }
    }
}

}  // namespace

// Centred on the origin. Six separate quads give 24 vertices and 36 indices, with a flat normal on
// each face.
Mesh box(glm::vec3 size) {
    const glm::vec3 h = size * 0.5F;
    Mesh mesh;
    add_quad(mesh, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    add_quad(mesh, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    add_quad(mesh, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    add_quad(mesh, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    add_quad(mesh, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    add_quad(mesh, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    return mesh;
}

// Stands on y = 0 and reaches up to height, unlike the box, prism and sphere, which are centred.
// Height and segments must not be zero, since both are divisors.
Mesh cylinder(float radius_bottom, float radius_top, float height, int segments) {
    Mesh mesh;
    // The side's normal leans by the slope so cones shade as cones.
    const float slope = (radius_bottom - radius_top) / height;
    // The seam is stored twice, with u = 0 and u = 1, so a texture runs once around without
    // jumping back in the last segment.
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = kTau * u;
        // For radii 1 and 0 and height 1 the slope is 1, so at angle 0 the normal leans to (0.71,
        // 0.71, 0), at right angles to the side.
        const glm::vec3 normal = glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
        mesh.positions.emplace_back(radius_bottom * std::cos(a), 0, radius_bottom * std::sin(a));
        mesh.positions.emplace_back(radius_top * std::cos(a), height, radius_top * std::sin(a));
        mesh.normals.push_back(normal);
        mesh.normals.push_back(normal);
        mesh.uvs.emplace_back(u, 1);
        mesh.uvs.emplace_back(u, 0);
    }
    for (int i = 0; i < segments; ++i) {
        const auto b = static_cast<uint32_t>(2 * i);
        // Bottom vertices have even indices and top ones odd. With a top radius of 0, b + 1 and b
        // + 3 coincide and the second triangle has no area.
        mesh.indices.insert(mesh.indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    // Caps bring their own vertices, because their normals differ from those of the side at the
    // same positions.
    add_cap(mesh, radius_bottom, 0, segments, false);
    add_cap(mesh, radius_top, height, segments, true);
    return mesh;
}

Mesh cone(float radius, float height, int segments) {
    return cylinder(radius, 0, height, segments);
}

Mesh sphere(float radius, int rings, int segments) {
    Mesh mesh;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        // Half a turn from the top pole (v = 0) to the bottom one (v = 1).
        const float polar = v * kTau * 0.5F;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = u * kTau;
            const glm::vec3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            mesh.positions.push_back(n * radius);
            mesh.normals.push_back(n);
            mesh.uvs.emplace_back(u, v);
        }
    }
    // A row holds segments + 1 vertices because of the doubled seam, so adding row to an index
    // steps one ring down. With 4 segments, vertex 2 lies above vertex 7.
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * row + s;
            // At the poles a whole row shares one point, so one of the two triangles there
            // collapses; faceted drops such triangles.
            mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + row, a + 1, a + row + 1, a + row});
        }
    }
    return mesh;
}

// A roof shape with its ridge along z, centred on the origin.
Mesh prism(glm::vec3 size) {
    const glm::vec3 h = size * 0.5F;
    const glm::vec3 fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z), ft(0, h.y, h.z);
    const glm::vec3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z), bt(0, h.y, -h.z);
    Mesh mesh;
    add_triangle(mesh, fl, fr, ft);
    add_triangle(mesh, br, bl, bt);
    // At right angles to the slanted side: for size.x = 2 and size.y = 3 the edge runs along (-1,
    // 3) and the normal along (3, 1), whose dot product is 0.
    add_quad(mesh, fr, br, bt, ft, glm::normalize(glm::vec3(size.y, size.x * 0.5F, 0)));
    add_quad(mesh, bl, fl, ft, bt, glm::normalize(glm::vec3(-size.y, size.x * 0.5F, 0)));
    add_quad(mesh, bl, br, fr, fl, {0, -1, 0});
    return mesh;
}

glm::mat4 euler_rotation(glm::vec3 euler) {
    // A vector is turned about z first, then y, then x. The order matters, as the same angles in
    // another order give another rotation.
    const glm::quat q = glm::angleAxis(euler.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(euler.y, glm::vec3(0, 1, 0)) *
                        glm::angleAxis(euler.z, glm::vec3(0, 0, 1));
    return glm::mat4_cast(q);
}

glm::mat4 trs(glm::vec3 translation, glm::vec3 euler, glm::vec3 scale) {
    // Points are scaled first, then rotated, then moved, so the translation is not affected by the
    // scale or the rotation.
    return glm::translate(glm::mat4(1.0F), translation) * euler_rotation(euler) *
           glm::scale(glm::mat4(1.0F), scale);
}

Mesh transformed(Mesh mesh, const glm::mat4& matrix) {
    // Normals need the inverse transpose to stay at right angles to the surface under uneven
    // scale. Doubling x turns the surface direction (-1, 1) into (-2, 1) and the normal (1, 1)
    // into (0.5, 1), so their dot product is still 0. The matrix must be invertible.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    for (auto& p : mesh.positions) p = glm::vec3(matrix * glm::vec4(p, 1.0F));
    for (auto& n : mesh.normals) n = glm::normalize(normal_matrix * n);
    // A mirroring matrix turns the winding inside out; flip it back.
    if (glm::determinant(glm::mat3(matrix)) < 0.0F) {
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
    return mesh;
}

void append(Mesh& into, const Mesh& part) {
    // Taken before the insertions, since the part's indices must be shifted by the old vertex
    // count: with 24 vertices already there, index 5 becomes 29. The two arguments must be
    // different meshes, because a vector cannot insert a range of itself.
    const auto base = static_cast<uint32_t>(into.positions.size());
    into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
    into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
    into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
    for (uint32_t i : part.indices) into.indices.push_back(base + i);
}

// Gives each triangle three vertices of its own with one flat normal, so smooth solids show their
// facets. Uvs are carried over, while the old normals are ignored.
Mesh faceted(const Mesh& mesh) {
    Mesh out;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]];
        const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
        const glm::vec3 cross = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area. Collapsed triangles, as at cone
        // tips and sphere poles, have no usable normal and are left out.
        if (glm::length(cross) < 1e-9F) continue;
        const auto base = static_cast<uint32_t>(out.positions.size());
        for (size_t k = 0; k < 3; ++k) {
            out.positions.push_back(mesh.positions[mesh.indices[i + k]]);
            out.normals.push_back(glm::normalize(cross));
            out.uvs.push_back(mesh.uvs[mesh.indices[i + k]]);
            out.indices.push_back(base + static_cast<uint32_t>(k));
        }
    }
    return out;
}

}  // namespace asset_gen
