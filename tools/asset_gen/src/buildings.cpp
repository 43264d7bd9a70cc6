/*
 * Builds three low-poly buildings from simple solids and writes each as a .glb file in the models
 * folder below the given path. Each builder fills its own local Model piece by piece, hands the
 * door and window helpers positions worked out from its walls, and finishes with the write. The
 * builders share nothing but the constant materials, so their order is free. Heights run along y
 * from the ground at 0, and every door is on the +z side.
 */
#include "angles.h"
#include "families.h"
#include "glb_writer.h"
#include "model.h"

namespace asset_gen {

namespace {

const Material kStone = flat("stone", {0.58F, 0.56F, 0.52F});
const Material kPlaster = flat("plaster", {0.9F, 0.85F, 0.72F});
const Material kTimber = flat("timber", {0.4F, 0.26F, 0.14F});
const Material kDoor = flat("door", {0.45F, 0.28F, 0.13F});
const Material kIron = flat("iron", {0.2F, 0.2F, 0.22F}, 0.5F);
const Material kWindow = glowing("window", {0.95F, 0.78F, 0.42F}, 0.45F);

// Windows on a wall: panes and frames at the given centres, facing along `normal` (+x, -x or +z).
void windows(Model& model, const std::string& name, const std::vector<glm::vec3>& centres, glm::vec3 normal,
             glm::vec2 size) {
    Mesh panes, frames;
    // The boxes are thin along z, so a quarter turn lays them flat on a wall that faces along x.
    // They are symmetric about their centres, so +x and -x give the same shape and one call can
    // serve both side walls, as the house does.
    const float yaw = normal.x > 0.5F ? kHalfPi : normal.x < -0.5F ? -kHalfPi : 0.0F;
    for (const auto& c : centres) {
        append(panes, transformed(box({size.x, size.y, 0.04F}), trs(c, {0, yaw, 0})));
        // The sill hangs under the pane: half the pane height plus half the sill's own 0.06 puts
        // its top exactly on the pane's lower edge. At 0.08 it is the deepest box here, so it
        // sticks out furthest.
        append(frames, transformed(box({size.x + 0.1F, 0.06F, 0.08F}),
                                   trs(c - glm::vec3(0, size.y * 0.5F + 0.03F, 0), {0, yaw, 0})));
        append(frames, transformed(box({0.05F, size.y, 0.06F}), trs(c, {0, yaw, 0})));
        append(frames, transformed(box({size.x + 0.1F, 0.05F, 0.06F}),
                                   trs(c + glm::vec3(0, size.y * 0.5F, 0), {0, yaw, 0})));
    }
    add_piece(model, name, -1, kWindow, panes);
    add_piece(model, name + "_frames", -1, kTimber, frames);
}

// Here z is the middle of the leaf's thickness, so callers pass a value just outside the wall. The
// house wall ends at 1.35 and passes 1.37, which makes the leaf reach from 1.33 to 1.41. The
// height counts from the ground and leaves out the arch.
void door(Model& model, float z, float width, float height, bool arched) {
    Mesh leaf = transformed(box({width, height, 0.08F}), trs({0, height * 0.5F, z}));
    // A disc centred on the leaf's top edge, its lower half buried in the leaf, gives the round
    // head. A cylinder grows from its base, hence the start at z - 0.04. The arch adds half the
    // width: the chapel door peaks at 1.5 + 0.45 = 1.95.
    if (arched)
        append(leaf, transformed(cylinder(width * 0.5F, width * 0.5F, 0.08F, 12),
                                 trs({0, height, z - 0.04F}, {kHalfPi, 0, 0})));
    add_piece(model, "door", -1, kDoor, leaf);
    Mesh fittings = transformed(sphere(0.04F, 4, 6), trs({width * 0.3F, height * 0.5F, z + 0.06F}));
    for (float y : {0.25F, 0.75F})
        append(fittings, transformed(box({width * 0.9F, 0.04F, 0.02F}), trs({0, height * y, z + 0.05F})));
    add_piece(model, "door_fittings", -1, kIron, fittings);
    add_piece(model, "doorstep", -1, kStone,
              transformed(box({width + 0.3F, 0.1F, 0.35F}), trs({0, 0.05F, z + 0.12F})));
}

// House: 2 x 3 tiles, plaster and timber under a thatched gable roof, door at the +z gable.
void house_small(const std::filesystem::path& assets) {
    Model m;
    const Material thatch = flat("thatch", {0.72F, 0.55F, 0.28F});
    add_piece(m, "foundation", -1, kStone, transformed(box({1.9F, 0.2F, 2.85F}), trs({0, 0.1F, 0})));
    add_piece(m, "walls", -1, kPlaster, transformed(box({1.76F, 1.55F, 2.7F}), trs({0, 0.95F, 0})));
    Mesh beams;
    for (float x : {-0.88F, 0.88F}) {
        for (float z : {-1.35F, 1.35F})
            append(beams, transformed(box({0.1F, 1.6F, 0.1F}), trs({x, 0.95F, z})));
    }
    // A single slab serves as the top beam of all four walls, its rim standing 0.05 outside the
    // plaster.
    append(beams, transformed(box({1.86F, 0.1F, 2.8F}), trs({0, 1.72F, 0})));
    add_piece(m, "beams", -1, kTimber, beams);
    add_piece(m, "gables", -1, kPlaster, transformed(prism({1.76F, 0.9F, 2.7F}), trs({0, 2.22F, 0})));
    add_piece(m, "roof", -1, thatch, transformed(prism({2.3F, 1.1F, 3.1F}), trs({0, 2.3F, 0})));
    add_piece(m, "chimney", -1, kStone, transformed(box({0.3F, 0.9F, 0.3F}), trs({0.45F, 2.6F, -0.8F})));
    door(m, 1.37F, 0.55F, 1.05F, false);
    windows(m, "windows",
            {{0.9F, 1.1F, -0.5F}, {-0.9F, 1.1F, -0.5F}, {0.9F, 1.1F, 0.6F}, {-0.9F, 1.1F, 0.6F}}, {1, 0, 0},
            {0.4F, 0.45F});
    write_glb(m, assets / "models" / "house_small.glb");
}

// Chapel: 4 x 6 tiles, white stone nave, slate roof, a bell tower with a cross over the arched door.
void chapel(const std::filesystem::path& assets) {
    Model m;
    const Material white = flat("white_stone", {0.86F, 0.85F, 0.8F});
    const Material slate = flat("slate", {0.28F, 0.32F, 0.42F});
    const Material gold = flat("gold", {0.95F, 0.78F, 0.25F}, 0.35F);
    add_piece(m, "foundation", -1, kStone, transformed(box({3.9F, 0.3F, 5.85F}), trs({0, 0.15F, 0})));
    add_piece(m, "walls", -1, white, transformed(box({3.6F, 2.9F, 5.6F}), trs({0, 1.7F, 0})));
    // The walls end at 1.7 + 1.45 = 3.15, which is where this prism, 1.8 high and centred at 4.05,
    // begins. The roof begins lower, at 3.05, to lap over the wall tops. Changing the wall height
    // means moving both.
    add_piece(m, "gables", -1, white, transformed(prism({3.6F, 1.8F, 5.6F}), trs({0, 4.05F, 0})));
    add_piece(m, "roof", -1, slate, transformed(prism({4.2F, 2.1F, 5.95F}), trs({0, 4.1F, 0})));
    add_piece(m, "tower", -1, white, transformed(box({1.2F, 2.4F, 1.2F}), trs({0, 5.4F, 2.0F})));
    add_piece(m, "belfry", -1, kIron, transformed(box({0.7F, 0.6F, 1.25F}), trs({0, 5.9F, 2.0F})));
    // Four segments make the cone a pyramid, and the eighth of a turn lines its sides up with the
    // square tower, whose top is at 5.4 + 1.2 = 6.6.
    add_piece(m, "spire", -1, slate,
              transformed(cone(0.95F, 1.8F, 4), trs({0, 6.6F, 2.0F}, {0, 0.785398F, 0})));
    Mesh cross = transformed(box({0.1F, 0.7F, 0.1F}), trs({0, 8.7F, 2.0F}));
    append(cross, transformed(box({0.4F, 0.1F, 0.1F}), trs({0, 8.85F, 2.0F})));
    add_piece(m, "cross", -1, gold, cross);
    door(m, 2.82F, 0.9F, 1.5F, true);
    std::vector<glm::vec3> left, right;
    for (float z : {-1.8F, -0.4F, 1.0F}) {
        left.emplace_back(1.81F, 1.9F, z);
        right.emplace_back(-1.81F, 1.9F, z);
    }
    const Material stained = glowing("stained_glass", {0.4F, 0.55F, 0.95F}, 0.5F);
    windows(m, "windows", left, {1, 0, 0}, {0.45F, 1.2F});
    windows(m, "windows_far", right, {-1, 0, 0}, {0.45F, 1.2F});
    add_piece(m, "rose_window", -1, stained,
              transformed(cylinder(0.45F, 0.45F, 0.06F, 16), trs({0, 3.5F, 2.8F}, {kHalfPi, 0, 0})));
    write_glb(m, assets / "models" / "chapel.glb");
}

// Tavern: 7 x 4 tiles, stone ground floor, timbered upper floor, long red roof, chimneys and a sign.
void tavern(const std::filesystem::path& assets) {
    Model m;
    const Material tiles = flat("roof_tiles", {0.6F, 0.24F, 0.16F});
    add_piece(m, "foundation", -1, kStone, transformed(box({6.9F, 0.25F, 3.9F}), trs({0, 0.125F, 0})));
    add_piece(m, "ground_floor", -1, kStone, transformed(box({6.6F, 1.8F, 3.6F}), trs({0, 1.1F, 0})));
    add_piece(m, "upper_floor", -1, kPlaster, transformed(box({6.8F, 1.6F, 3.8F}), trs({0, 2.8F, 0})));
    Mesh beams;
    // Seven posts split the 6.8 long wall into six bays, the first at -3.4, the fourth at 0 and
    // the last at 3.4. Each runs through the whole depth, so one box shows on both the front and
    // the back.
    for (int i = 0; i <= 6; ++i) {
        const float x = -3.4F + static_cast<float>(i) * (6.8F / 6.0F);
        append(beams, transformed(box({0.12F, 1.6F, 3.86F}), trs({x, 2.8F, 0})));
    }
    append(beams, transformed(box({6.9F, 0.14F, 3.9F}), trs({0, 2.0F, 0})));
    append(beams, transformed(box({6.9F, 0.14F, 3.9F}), trs({0, 3.6F, 0})));
    add_piece(m, "beams", -1, kTimber, beams);
    add_piece(m, "gables", -1, kPlaster,
              transformed(prism({3.8F, 1.6F, 6.8F}), trs({0, 4.4F, 0}, {0, kHalfPi, 0})));
    add_piece(m, "roof", -1, tiles,
              transformed(prism({4.4F, 1.9F, 7.3F}), trs({0, 4.5F, 0}, {0, kHalfPi, 0})));
    // The lambda runs at once and joins both stacks into one mesh, so they become a single piece.
    add_piece(m, "chimneys", -1, kStone, [] {
        Mesh c = transformed(box({0.45F, 2.0F, 0.45F}), trs({-2.3F, 4.6F, -0.6F}));
        append(c, transformed(box({0.45F, 2.0F, 0.45F}), trs({2.5F, 4.6F, 0.5F})));
        return c;
    }());
    door(m, 1.82F, 0.9F, 1.4F, true);
    // The upper floor overhangs the lower one by 0.1, so its windows need their own z: the walls
    // end at 1.8 and 1.9, the centres lie at 1.82 and 1.92.
    windows(m, "windows",
            {{-2.0F, 1.2F, 1.82F},
             {2.0F, 1.2F, 1.82F},
             {-2.2F, 2.8F, 1.92F},
             {0, 2.8F, 1.92F},
             {2.2F, 2.8F, 1.92F}},
            {0, 0, 1}, {0.7F, 0.6F});
    add_piece(m, "sign_bracket", -1, kIron,
              transformed(box({0.08F, 0.08F, 0.25F}), trs({1.0F, 2.1F, 1.95F})));
    add_piece(m, "sign", -1, flat("sign", {0.55F, 0.36F, 0.18F}),
              transformed(box({0.6F, 0.45F, 0.05F}), trs({1.0F, 1.8F, 2.05F})));
    // Flattened to 0.3 in z, the mug is a relief 0.03 deep on either side of z = 2.1, which just
    // reaches the board's front at 2.075.
    add_piece(m, "sign_mug", -1, flat("sign_mug", {0.95F, 0.8F, 0.3F}),
              transformed(cylinder(0.1F, 0.1F, 0.22F, 10), trs({1.0F, 1.69F, 2.1F}, {}, {1, 1, 0.3F})));
    write_glb(m, assets / "models" / "tavern.glb");
}

}  // namespace

void generate_buildings(const std::filesystem::path& assets) {
    house_small(assets);
    chapel(assets);
    tavern(assets);
}

}  // namespace asset_gen
