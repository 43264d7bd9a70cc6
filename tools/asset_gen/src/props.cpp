/*
 * Builds three scenery models, a tree, a rock and a campfire, and writes each as a GLB file under
 * models. Each builder starts a Model with one root node, merges shapes that share a material into
 * one mesh, hangs the pieces under the nodes and writes the result. Stones and foliage come from
 * the same displaced sphere, told apart by radius, flattening and seed. No state passes between
 * the builders, so their order does not matter.
 */
#include <cmath>

#include "angles.h"
#include "families.h"
#include "glb_writer.h"
#include "model.h"
#include "noise.h"

namespace asset_gen {

namespace {

// A lumpy stone: a sphere pushed in and out by noise, flattened, with flat facets.
Mesh boulder(float radius, float flatten, uint32_t seed) {
    Mesh mesh = sphere(radius, 6, 9);
    for (auto& p : mesh.positions) {
        const glm::vec3 d = glm::normalize(p);
        // Noise is read by direction, so points at the same place on the sphere move together and
        // no gap opens. A value of 0.5 gives 0.75 + 0.25 = 1, which keeps the radius; the + 5
        // keeps both coordinates positive.
        const float bump = 0.75F + 0.5F * tile_noise(d.x * 2.5F + 5, d.z * 2.5F + d.y * 1.7F + 5, 64, seed);
        p = d * radius * bump;
        p.y *= flatten;
    }
    return faceted(mesh);
}

// A leafy tree of about 3.6 units: a trunk with two branches under three tiers of foliage.
void tree(const std::filesystem::path& assets) {
    Model m;
    const int root = add_node(m, "tree", -1);
    const Material bark = flat("bark", {0.38F, 0.25F, 0.14F});
    const Material leaves = flat("leaves", {0.22F, 0.5F, 0.2F});
    const Material leaves_light = flat("leaves_light", {0.32F, 0.6F, 0.24F});
    Mesh trunk = transformed(cylinder(0.16F, 0.1F, 1.9F, 8), trs({0, -0.1F, 0}));
    append(trunk, transformed(cylinder(0.06F, 0.03F, 0.7F, 6), trs({0, 1.0F, 0}, {0, 0, 0.8F})));
    append(trunk, transformed(cylinder(0.05F, 0.03F, 0.6F, 6), trs({0, 1.2F, 0}, {0.7F, 0, -0.4F})));
    add_piece(m, "trunk", root, bark, trunk);
    // Foliage is placed relative to the crown, so the blob at y 1.0 sits 2.6 above the root.
    const int crown = add_node(m, "crown", root, {0, 1.6F, 0});
    Random rng{7};
    Mesh dark, light;
    const glm::vec3 blobs[] = {{0, 0.55F, 0},          {0.45F, 0.2F, 0.1F}, {-0.4F, 0.25F, 0.2F},
                               {0.05F, 0.25F, -0.45F}, {0.1F, 1.0F, 0.05F}, {-0.2F, 0.7F, -0.2F},
                               {0.3F, 0.75F, 0.3F}};
    for (size_t i = 0; i < std::size(blobs); ++i) {
        // One size is drawn per blob in list order, so adding a blob in the middle resizes those
        // after it. Blobs from the fifth on shrink to between 0.36 and 0.5.
        const float r = rng.range(0.45F, 0.62F) * (i >= 4 ? 0.8F : 1.0F);
        append(i % 2 == 0 ? dark : light,
               transformed(boulder(r, 0.85F, 100 + static_cast<uint32_t>(i)), trs(blobs[i])));
    }
    add_piece(m, "foliage", crown, leaves, dark);
    add_piece(m, "foliage_top", crown, leaves_light, light);
    write_glb(m, assets / "models" / "tree.glb");
}

// A boulder of about 1 unit sunk a little into the ground, with a smaller stone at its foot.
void rock(const std::filesystem::path& assets) {
    Model m;
    const int root = add_node(m, "rock", -1);
    const Material grey = flat("rock", {0.5F, 0.49F, 0.47F});
    const Material moss = flat("rock_moss", {0.36F, 0.45F, 0.27F});
    // Half the height is about 0.5 x 0.72 = 0.36, so a centre at 0.22 leaves roughly 0.14 below
    // ground.
    Mesh big = transformed(boulder(0.5F, 0.72F, 11), trs({0, 0.22F, 0}));
    append(big, transformed(boulder(0.2F, 0.8F, 12), trs({0.42F, 0.05F, 0.25F})));
    add_piece(m, "stone", root, grey, big);
    add_piece(m, "moss", root, moss, transformed(boulder(0.32F, 0.35F, 13), trs({-0.05F, 0.46F, -0.05F})));
    write_glb(m, assets / "models" / "rock.glb");
}

// The town's campfire: a ring of stones and crossed logs around a bed of glowing ash; the flames
// themselves are drawn by the client.
void campfire(const std::filesystem::path& assets) {
    Model m;
    const int root = add_node(m, "campfire", -1);
    Mesh stones;
    for (int i = 0; i < 10; ++i) {
        const float a = kTau * static_cast<float>(i) / 10.0F;
        append(stones, transformed(boulder(0.12F, 0.7F, 40 + static_cast<uint32_t>(i)),
                                   trs({0.52F * std::cos(a), 0.05F, 0.52F * std::sin(a)})));
    }
    add_piece(m, "stones", root, flat("stone", {0.52F, 0.5F, 0.48F}), stones);
    Mesh logs;
    for (int i = 0; i < 4; ++i) {
        const float a = kHalfPi * static_cast<float>(i) + 0.4F;
        // The right-hand matrix acts first: it tips the log about z towards -x, then the yaw by -a
        // turns that lean to face the middle of the fire, wherever the log stands on the ring.
        append(logs, transformed(cylinder(0.055F, 0.05F, 0.75F, 8),
                                 trs({0.36F * std::cos(a), 0.04F, 0.36F * std::sin(a)}, {0, -a, 0}) *
                                     trs({}, {0, 0, kHalfPi - 0.45F})));
    }
    add_piece(m, "logs", root, flat("log", {0.42F, 0.27F, 0.14F}), logs);
    add_piece(m, "ash", root, flat("ash", {0.16F, 0.15F, 0.14F}),
              transformed(cylinder(0.42F, 0.42F, 0.02F, 16), trs({0, 0.0F, 0})));
    add_piece(m, "embers", root, glowing("embers", {1.0F, 0.45F, 0.1F}, 1.5F),
              transformed(boulder(0.18F, 0.3F, 50), trs({0, 0.03F, 0})));
    write_glb(m, assets / "models" / "campfire.glb");
}

}  // namespace

void generate_props(const std::filesystem::path& assets) {
    tree(assets);
    rock(assets);
    campfire(assets);
}

}  // namespace asset_gen
