/*
 * Turns an equipment kind and an item level into lists of material and mesh pairs for held items,
 * armour and cloaks. Armour and cloaks are modelled around the joints of one shared reference rig,
 * whereas held items are modelled around the hand joint, and hold scales them to a rig and
 * attaches them there. Colours start from a fixed base and are pulled towards the tier colour of
 * the level. armour_parts picks its builder by slot name, and add_shapes puts a list of shapes on
 * a model node.
 */
#include "gear_shapes.h"

#include <fmt/format.h>

#include "angles.h"

namespace asset_gen {

namespace {

// The level is part of the name because the colour depends on it as well: steel at level 4 is
// named steel_04, at level 20 steel_20.
Material tinted(const std::string& name, glm::vec3 rgb, int level, float roughness = 0.8F) {
    return flat(fmt::format("{}_{:02}", name, level), rgb, roughness);
}

// Linear blend without clamping: t = 0 gives a, t = 1 gives b, and a t outside that range
// overshoots.
glm::vec3 mix(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * t;
}

// The metal and the tier-coloured trim of weapons and shields.
Material held_steel(int level) {
    return tinted("steel", mix({0.78F, 0.8F, 0.85F}, tier_color(level), 0.15F), level, 0.4F);
}
Material held_accent(int level) {
    return tinted("accent", tier_color(level), level, 0.5F);
}

// Looks of an armour kind: body colour, how far it stands off the body, and metal bits.
struct KindLook {
    glm::vec3 base;
    // Added to the body radii and box sizes by the builders, so heavier kinds look bulkier over
    // the same limbs.
    float thickness;
    // Gives a smoother surface in armour_parts, shoulder pieces on the chest and knee guards on
    // the legs.
    bool metal;
    bool studs;
    bool bands;
};

// The entries are filled by position, so the three flags must stay in the order metal, studs,
// bands. Thickness never falls from Cloth to Plate. The return after the switch catches values
// outside the enum with a neutral grey.
KindLook look_of(game::ArmorKind kind) {
    switch (kind) {
        case game::ArmorKind::Cloth:
            return {{0.80F, 0.74F, 0.60F}, 0.012F, false, false, false};
        case game::ArmorKind::Leather:
            return {{0.46F, 0.29F, 0.15F}, 0.018F, false, false, false};
        case game::ArmorKind::Studded:
            return {{0.34F, 0.21F, 0.12F}, 0.022F, false, true, false};
        case game::ArmorKind::Chain:
            return {{0.60F, 0.62F, 0.66F}, 0.022F, true, false, false};
        case game::ArmorKind::Splint:
            return {{0.48F, 0.50F, 0.55F}, 0.028F, true, false, true};
        case game::ArmorKind::Plate:
            return {{0.80F, 0.82F, 0.86F}, 0.034F, true, false, false};
    }
    return {{0.5F, 0.5F, 0.5F}, 0.02F, false, false, false};
}

glm::vec3 at(int joint) {
    return joint_position(reference_rig(), joint);
}

// The mesh without the triangles whose centre the predicate picks.
template <typename Predicate>
Mesh without_triangles(Mesh mesh, Predicate drop) {
    std::vector<uint32_t> kept;
    // Testing i + 2 rather than subtracting from the size copes with an empty mesh and ignores an
    // incomplete last triple: with 7 indices the loop handles 0 and 3 and stops at 6.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 centre = (mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]] +
                                  mesh.positions[mesh.indices[i + 2]]) /
                                 3.0F;
        if (!drop(centre))
            kept.insert(kept.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    }
    mesh.indices = std::move(kept);
    return mesh;
}

// A ring of small spheres around a vertical axis: studs and rivets.
Mesh stud_ring(glm::vec3 centre, float radius, int count, float size) {
    Mesh mesh;
    for (int i = 0; i < count; ++i) {
        // The angle stops one step short of a full turn, so the last sphere doesn't land on the
        // first. A count of 8 gives steps of 45 degrees; a count of 0 gives an empty mesh.
        const float a = kTau * static_cast<float>(i) / static_cast<float>(count);
        append(mesh, transformed(sphere(size, 3, 5),
                                 trs(centre + glm::vec3(radius * std::cos(a), 0, radius * std::sin(a)))));
    }
    return mesh;
}

// A tube around a vertical limb from `top` down by `length` (model space), with a trim ring at the top and
// the kind's bands or studs.
Shapes limb_cover(glm::vec3 top, float length, float r_top, float r_bottom, const KindLook& look,
                  const Material& body, const Material& trim) {
    Shapes shapes;
    // A cylinder grows upwards from its base, so it is placed at the lower end and takes the
    // bottom radius first.
    shapes.push_back(
        {body, transformed(cylinder(r_bottom + look.thickness, r_top + look.thickness, length, 10),
                           trs(top - glm::vec3(0, length, 0)))});
    Mesh accents;
    append(accents,
           transformed(cylinder(r_top + look.thickness + 0.008F, r_top + look.thickness + 0.008F, 0.025F, 10),
                       trs(top - glm::vec3(0, 0.03F, 0))));
    if (look.bands) {
        for (float f : {0.35F, 0.65F}) {
            // The limb tapers, so the radius is interpolated at the band's height and then pushed
            // 0.006 beyond the cover. For a splint thigh at f = 0.35 that is 0.085 - 0.02 * 0.35 +
            // 0.028 + 0.006 = 0.112.
            const float r = r_top + (r_bottom - r_top) * f + look.thickness + 0.006F;
            append(accents, transformed(cylinder(r, r, 0.02F, 10), trs(top - glm::vec3(0, length * f, 0))));
        }
    }
    // Studs sit halfway down, where the tapered radius is the mean of both ends. Their centres lie
    // on the surface, so about half of each sphere shows.
    if (look.studs)
        append(accents, stud_ring(top - glm::vec3(0, length * 0.5F, 0),
                                  (r_top + r_bottom) * 0.5F + look.thickness, 8, 0.012F));
    shapes.push_back({trim, accents});
    return shapes;
}

Shapes head_piece(game::ArmorKind kind, const KindLook& look, const Material& body, const Material& trim) {
    const HumanoidRig& rig = reference_rig();
    const glm::vec3 c = head_centre(rig);
    const float r = head_radius(rig) + look.thickness;
    Shapes shapes;
    // An open-faced dome: the helmet shell without the face and without what lies below the jaw.
    const Mesh cut = without_triangles(
        transformed(sphere(r, 8, 14), trs(c + glm::vec3(0, 0.01F, -0.01F), {}, {1, 0.95F, 1})),
        [&](glm::vec3 p) {
            // The face opening is limited to the front and stops 0.06 above the head's centre,
            // which leaves the brow covered. Its lower limit of -0.12 lies below the general cut
            // at -0.10, so no strip of triangles survives between the two.
            const bool face = p.z > c.z + 0.04F && p.y < c.y + 0.06F && p.y > c.y - 0.12F;
            return face || p.y < c.y - 0.10F;
        });
    switch (kind) {
        case game::ArmorKind::Cloth:  // a hood ending in a drooping point
            shapes.push_back({body, cut});
            // A turn of -1.9 about x is a little more than a quarter turn, so the cone points
            // backwards and slightly down.
            shapes.push_back({body, transformed(cone(0.07F, 0.18F, 8),
                                                trs(c + glm::vec3(0, 0.06F, -0.1F), {-1.9F, 0, 0}))});
            shapes.push_back({trim, transformed(cylinder(r + 0.005F, r + 0.005F, 0.025F, 14),
                                                trs(c + glm::vec3(0, -0.11F, 0)))});
            break;
        case game::ArmorKind::Leather:
        case game::ArmorKind::Studded:  // a cap with a brim band
            shapes.push_back(
                {body, transformed(sphere(r, 6, 14), trs(c + glm::vec3(0, 0.03F, 0), {}, {1, 0.75F, 1}))});
            shapes.push_back({trim, transformed(cylinder(r + 0.006F, r + 0.006F, 0.03F, 14),
                                                trs(c + glm::vec3(0, 0.0F, 0)))});
            if (look.studs)
                shapes.push_back({trim, stud_ring(c + glm::vec3(0, 0.06F, 0), r * 0.9F, 10, 0.012F)});
            break;
        case game::ArmorKind::Chain:  // a coif down to the shoulders
            shapes.push_back({body, cut});
            shapes.push_back({body, transformed(cylinder(r * 1.25F, r * 0.9F, 0.12F, 14),
                                                trs(c + glm::vec3(0, -0.2F, -0.01F)))});
            shapes.push_back({trim, transformed(cylinder(r + 0.006F, r + 0.006F, 0.02F, 14),
                                                trs(c + glm::vec3(0, 0.02F, 0)))});
            break;
        case game::ArmorKind::Splint:  // an open helm with a nasal and a crest ridge
            shapes.push_back({body, cut});
            shapes.push_back(
                {trim, transformed(box({0.025F, 0.12F, 0.02F}), trs(c + glm::vec3(0, 0.0F, r)))});
            shapes.push_back(
                {trim, transformed(box({0.03F, 0.04F, 2.0F * r}), trs(c + glm::vec3(0, r * 0.95F, 0)))});
            break;
        case game::ArmorKind::Plate:  // a closed great helm with a visor slit and a plume
            // The helm's wall runs from -0.14 to 0.16 about the head's centre. The flattened
            // sphere below sits at 0.16 with the same radius as the wall's top, 0.95 r, and so
            // closes it without a step.
            shapes.push_back({body, transformed(cylinder(r * 1.02F, r * 0.95F, 0.3F, 12),
                                                trs(c + glm::vec3(0, -0.14F, 0)))});
            shapes.push_back({body, transformed(sphere(r * 0.95F, 6, 12),
                                                trs(c + glm::vec3(0, 0.16F, 0), {}, {1, 0.45F, 1}))});
            // The slit is a dark bar laid across the front, not a hole, so the helm's mesh stays
            // whole.
            shapes.push_back(
                {flat("visor", {0.05F, 0.05F, 0.06F}),
                 transformed(box({0.2F, 0.025F, 0.03F}), trs(c + glm::vec3(0, 0.02F, r * 1.0F)))});
            shapes.push_back({trim, transformed(cone(0.04F, 0.16F, 8),
                                                trs(c + glm::vec3(0, 0.2F, -0.02F), {-0.4F, 0, 0}))});
            break;
    }
    return shapes;
}

Shapes chest_piece(game::ArmorKind kind, const KindLook& look, const Material& body, const Material& trim) {
    const HumanoidRig& rig = reference_rig();
    const glm::vec3 spine = at(rig.spine);
    const float t = look.thickness;
    Shapes shapes;
    // The top edge is fixed at 0.42 above the spine joint, so a longer piece grows downwards: the
    // robe ends at 0.42 - 0.90 = -0.48, the other kinds at -0.10.
    const float length = kind == game::ArmorKind::Cloth ? 0.90F : 0.52F;  // the robe reaches the knees
    const float bottom_r = kind == game::ArmorKind::Cloth ? 0.30F : 0.20F;
    const float top = 0.42F;
    shapes.push_back(
        {body, transformed(cylinder(bottom_r + t, 0.22F + t, length, 4),
                           trs(spine + glm::vec3(0, top - length, 0), {0, 0.785398F, 0}, {1, 1, 0.66F}))});
    Mesh accents;
    append(accents, transformed(cylinder(0.2F + t + 0.01F, 0.2F + t + 0.01F, 0.05F, 4),
                                trs(spine + glm::vec3(0, -0.02F, 0), {0, 0.785398F, 0}, {1, 1, 0.67F})));
    append(accents, transformed(box({0.06F, 0.3F, 0.02F}), trs(spine + glm::vec3(0, 0.22F, 0.13F + t))));
    if (look.studs) {
        // Three rows of five studs on the front, from -0.12 to 0.12 across and 0.1 to 0.3 above
        // the spine joint. The added thickness keeps them on the surface.
        for (int row = 0; row < 3; ++row) {
            for (int col = -2; col <= 2; ++col) {
                append(accents, transformed(sphere(0.014F, 3, 5),
                                            trs(spine + glm::vec3(0.06F * static_cast<float>(col),
                                                                  0.1F + 0.1F * static_cast<float>(row),
                                                                  0.145F + t))));
            }
        }
    }
    if (look.bands) {
        for (int row = 0; row < 4; ++row) {
            // Centred 0.01 further out than the upright strip, so the bands cross in front of it.
            append(
                accents,
                transformed(box({0.36F, 0.018F, 0.02F}),
                            trs(spine + glm::vec3(0, 0.08F + 0.08F * static_cast<float>(row), 0.14F + t))));
        }
    }
    if (look.metal) {  // pauldrons
        for (float side : {-1.0F, 1.0F}) {
            const float size = kind == game::ArmorKind::Plate ? 0.11F : 0.09F;
            shapes.push_back(
                {body, transformed(sphere(size, 6, 10),
                                   trs(spine + glm::vec3(side * 0.22F, 0.37F, 0), {}, {1, 0.7F, 1}))});
            append(accents, transformed(cylinder(size + 0.005F, size + 0.005F, 0.02F, 10),
                                        trs(spine + glm::vec3(side * 0.22F, 0.35F, 0))));
        }
    }
    // The accents go in last because the list takes a copy: the studs, bands and shoulder rings
    // above must already have been appended.
    shapes.push_back({trim, accents});
    return shapes;
}

}  // namespace

const HumanoidRig& reference_rig() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. It is const because all armour is measured against it; a change would shift every
    // piece.
    static const HumanoidRig rig = make_humanoid("reference", {});
    return rig;
}

glm::vec3 tier_color(int item_level) {
    // Only the exact levels match, with no rounding: level 10 gets the default grey, not the
    // colour of 8 or 12.
    switch (item_level) {
        case 4:
            return {0.55F, 0.45F, 0.35F};
        case 8:
            return {0.25F, 0.65F, 0.30F};
        case 12:
            return {0.20F, 0.45F, 0.90F};
        case 16:
            return {0.62F, 0.30F, 0.85F};
        case 20:
            return {0.98F, 0.72F, 0.15F};
        default:
            return {0.55F, 0.56F, 0.60F};
    }
}

glm::vec3 armour_color(game::ArmorKind kind, int item_level) {
    // The tier shifts the colour by 18 percent, so the kind stays recognisable. Plate at level 12
    // has a red of 0.80 + (0.20 - 0.80) * 0.18 = 0.692.
    return mix(look_of(kind).base, tier_color(item_level), 0.18F);
}

Shapes held_shapes(HeldKind kind, int level) {
    // Centre of the closed hand relative to the hand joint. The weapons and tools below are placed
    // from it, so moving it moves them together.
    const glm::vec3 fist(0, -0.075F, 0.01F);
    const Material steel = held_steel(level);
    const Material wood = flat("wood", {0.45F, 0.29F, 0.15F});
    const Material accent = held_accent(level);
    const Material grip = flat("grip", {0.22F, 0.14F, 0.08F});
    Shapes shapes;
    switch (kind) {
        case HeldKind::Sword:
        case HeldKind::Dagger: {
            const bool sword = kind == HeldKind::Sword;
            // Swords grow with the level, from 0.668 at level 4 to 0.86 at level 20; daggers keep
            // one length.
            const float blade = sword ? 0.62F + 0.012F * static_cast<float>(level) : 0.3F;
            // The parts below are laid out along z from the fist, then turned as one by this
            // matrix. The grip spans -0.1 to 0.1, the guard ends at 0.13, and the blade starts
            // there.
            const glm::mat4 tilt = trs(fist, {-0.25F, 0, 0});  // tip raised a little
            shapes.push_back({grip, transformed(cylinder(0.022F, 0.022F, 0.2F, 8),
                                                tilt * trs({0, 0, -0.1F}, {kHalfPi, 0, 0}))});
            shapes.push_back({accent, transformed(sphere(0.035F, 5, 8), tilt * trs({0, 0, -0.11F}))});
            shapes.push_back({accent, transformed(box({sword ? 0.24F : 0.14F, 0.035F, 0.04F}),
                                                  tilt * trs({0, 0, 0.11F}))});
            Mesh edge = transformed(box({0.012F, sword ? 0.075F : 0.05F, blade}),
                                    tilt * trs({0, 0, 0.13F + blade * 0.5F}));
            // The point has the blade's width and thickness, so the outline runs on without a
            // step. Its centre lies half its 0.09 length beyond the blade's end.
            append(edge, transformed(prism({sword ? 0.075F : 0.05F, 0.09F, 0.012F}),
                                     tilt * trs({0, 0, 0.13F + blade + 0.045F}, {kHalfPi, 0, kHalfPi})));
            shapes.push_back({steel, edge});
            break;
        }
        case HeldKind::Staff: {
            // The staff is measured from its lower end and stays upright: 0.8 lies below the fist
            // and 0.95 above it.
            const glm::vec3 foot = fist - glm::vec3(0, 0.8F, 0);
            shapes.push_back({wood, transformed(cylinder(0.028F, 0.022F, 1.75F, 8), trs(foot))});
            shapes.push_back(
                {grip, transformed(cylinder(0.034F, 0.034F, 0.14F, 8), trs(fist - glm::vec3(0, 0.07F, 0)))});
            shapes.push_back(
                {accent, transformed(cylinder(0.04F, 0.04F, 0.05F, 8), trs(foot + glm::vec3(0, 1.62F, 0)))});
            Material orb = glowing(fmt::format("orb_{:02}", level),
                                   glm::mix(glm::vec3(0.5F, 0.8F, 1.0F), tier_color(level), 0.5F), 0.8F);
            // The orb spans 1.705 to 1.855 from the foot, so it swallows the end of the shaft at
            // 1.75.
            shapes.push_back({orb, transformed(sphere(0.075F, 8, 10), trs(foot + glm::vec3(0, 1.78F, 0)))});
            // Three prongs about a third of a turn apart. The turn of -a matches the place on the
            // circle, so each one leans the same way relative to the orb.
            for (float a : {0.0F, 2.1F, 4.2F}) {
                shapes.push_back({accent, transformed(box({0.02F, 0.14F, 0.02F}),
                                                      trs(foot + glm::vec3(0.07F * std::cos(a), 1.72F,
                                                                           0.07F * std::sin(a)),
                                                          {0, -a, 0.3F}))});
            }
            break;
        }
        case HeldKind::Shield: {
            const ShieldShapes shield = shield_shapes(level);
            for (const Shapes* group : {&shield.board, &shield.rim, &shield.boss})
                shapes.insert(shapes.end(), group->begin(), group->end());
            break;
        }
        case HeldKind::Axe:
        case HeldKind::Pickaxe: {
            const glm::mat4 tilt = trs(fist, {-0.25F, 0, 0});
            shapes.push_back({wood, transformed(cylinder(0.024F, 0.02F, 0.75F, 8),
                                                tilt * trs({0, 0, -0.12F}, {kHalfPi, 0, 0}))});
            // The head's colour and size don't depend on the level, so tools look alike at every
            // level.
            const Material iron = flat("iron", {0.45F, 0.46F, 0.5F}, 0.5F);
            if (kind == HeldKind::Axe) {
                shapes.push_back({iron, transformed(prism({0.22F, 0.2F, 0.03F}),
                                                    tilt * trs({0, 0.1F, 0.55F}, {kHalfPi, kHalfPi, 0}))});
                shapes.push_back({iron, transformed(box({0.04F, 0.08F, 0.08F}), tilt * trs({0, 0, 0.56F}))});
            } else {
                shapes.push_back(
                    {iron, transformed(cylinder(0.028F, 0.008F, 0.22F, 6), tilt * trs({0, 0, 0.58F}))});
                // A half turn about x points this spike down from the same spot as the one above.
                // Both taper outwards, and together they span 0.44.
                shapes.push_back({iron, transformed(cylinder(0.028F, 0.008F, 0.22F, 6),
                                                    tilt * trs({0, 0, 0.58F}, {3.14159F, 0, 0}))});
                shapes.push_back({iron, transformed(box({0.05F, 0.06F, 0.06F}), tilt * trs({0, 0, 0.58F}))});
            }
            break;
        }
    }
    return shapes;
}

ShieldShapes shield_shapes(int level) {
    // Face turned outwards (+x) and a little forwards.
    const glm::mat4 place = trs({0.06F, 0.1F, 0.03F}, {0, 0.35F, -kHalfPi});
    // Grows with the level: 0.284 at level 4, 0.38 at level 20. The face plate and the rim derive
    // from it, while the boss keeps its size.
    const float radius = 0.26F + 0.006F * static_cast<float>(level);
    const Material steel = held_steel(level);
    const Material accent = held_accent(level);
    ShieldShapes shield;
    // Layers are stacked along the axis of place: the rim from -0.01 to 0.03, the board from 0 to
    // 0.04, the face plate from 0.03 to 0.06, with the boss bulging through. The overlaps leave no
    // gaps between them.
    shield.board.push_back({tinted("board", mix({0.5F, 0.33F, 0.18F}, tier_color(level), 0.35F), level),
                            transformed(cylinder(radius, radius, 0.04F, 18), place)});
    shield.board.push_back({accent, transformed(cylinder(radius * 0.75F, radius * 0.75F, 0.03F, 18),
                                                place * trs({0, 0.03F, 0}))});
    shield.rim.push_back({steel, transformed(cylinder(radius + 0.02F, radius + 0.02F, 0.04F, 18),
                                             place * trs({0, -0.01F, 0}))});
    shield.boss.push_back(
        {steel, transformed(sphere(0.07F, 6, 10), place * trs({0, 0.05F, 0}, {}, {1, 0.6F, 1}))});
    return shield;
}

// Slot names must match exactly, including case; any other name yields an empty list. The meshes
// stay in the reference rig's model space, so a caller has to move them for another rig or node.
std::vector<ArmourPart> armour_parts(game::ArmorKind kind, const std::string& slot, int level) {
    const KindLook look = look_of(kind);
    const std::string word{game::armor_kind_name(kind)};
    const Material body = tinted(word, armour_color(kind, level), level, look.metal ? 0.45F : 0.95F);
    const Material trim = tinted("trim", tier_color(level), level, 0.5F);
    const HumanoidRig& rig = reference_rig();
    std::vector<ArmourPart> parts;
    // Calls the maker once for each side and adds _l or _r to the stem, so both parts come from
    // the same code and differ just in the joints they read.
    const auto sides = [&](const std::string& stem, auto make) {
        parts.push_back({stem + "_l", Side::Left, make(true)});
        parts.push_back({stem + "_r", Side::Right, make(false)});
    };
    if (slot == "Head") {
        parts.push_back({"helm", Side::None, head_piece(kind, look, body, trim)});
    } else if (slot == "Chest") {
        parts.push_back({"torso", Side::None, chest_piece(kind, look, body, trim)});
    } else if (slot == "Legs") {
        parts.push_back(
            {"belt",
             Side::None,
             {{trim, transformed(box({0.36F + 2 * look.thickness, 0.07F, 0.24F + 2 * look.thickness}),
                                 trs(at(rig.hips) + glm::vec3(0, 0.08F, 0)))},
              {body, transformed(box({0.35F + 2 * look.thickness, 0.16F, 0.23F + 2 * look.thickness}),
                                 trs(at(rig.hips) + glm::vec3(0, -0.03F, 0)))}}});
        sides("leg", [&](bool left) {
            const glm::vec3 hip = at(left ? rig.leg_l : rig.leg_r);
            Shapes s = limb_cover(hip, 0.46F, 0.085F, 0.065F, look, body, trim);
            // The shin starts where the thigh tube ends, 0.46 below the hip, and reaches down to
            // 0.76. Both tubes end up in one part.
            Shapes shin = limb_cover(hip - glm::vec3(0, 0.46F, 0), 0.3F, 0.068F, 0.055F, look, body, trim);
            s.insert(s.end(), shin.begin(), shin.end());
            if (look.metal)
                s.push_back({trim, transformed(sphere(0.06F, 5, 8), trs(hip + glm::vec3(0, -0.45F, 0.06F)))});
            return s;
        });
    } else if (slot == "Feet") {
        sides("boot", [&](bool left) {
            // Boots are placed from the knee: the shaft runs from 0.45 to 0.25 below it and the
            // foot box down to 0.48. These lengths fit the reference rig alone.
            const glm::vec3 knee = at(left ? rig.knee_l : rig.knee_r);
            Shapes s;
            s.push_back(
                {body, transformed(cylinder(0.075F + look.thickness, 0.075F + look.thickness, 0.2F, 10),
                                   trs(knee + glm::vec3(0, -0.45F, 0)))});
            s.push_back({body, transformed(box({0.13F + look.thickness, 0.1F, 0.25F + look.thickness}),
                                           trs(knee + glm::vec3(0, -0.43F, 0.05F)))});
            s.push_back(
                {trim, transformed(cylinder(0.085F + look.thickness, 0.085F + look.thickness, 0.03F, 10),
                                   trs(knee + glm::vec3(0, -0.27F, 0)))});
            return s;
        });
    } else if (slot == "Hands") {
        sides("glove", [&](bool left) {
            const glm::vec3 hand = at(left ? rig.hand_l : rig.hand_r);
            Shapes s;
            s.push_back({body, transformed(box({0.095F + look.thickness, 0.14F, 0.115F + look.thickness}),
                                           trs(hand + glm::vec3(0, -0.065F, 0.01F)))});
            s.push_back(
                {trim, transformed(cylinder(0.065F + look.thickness, 0.06F + look.thickness, 0.06F, 10),
                                   trs(hand + glm::vec3(0, -0.01F, 0)))});
            return s;
        });
    } else if (slot == "Wrists") {
        sides("bracer", [&](bool left) {
            const glm::vec3 hand = at(left ? rig.hand_l : rig.hand_r);
            // The bracer ends 0.03 above the hand joint, while a glove's cuff reaches up to 0.05
            // and is wider. Worn together in one kind, the cuff therefore covers the bracer's end.
            return limb_cover(hand + glm::vec3(0, 0.16F, 0), 0.13F, 0.05F, 0.044F, look, body, trim);
        });
    }
    return parts;
}

Shapes cloak_shapes(int level) {
    const HumanoidRig& rig = reference_rig();
    const glm::vec3 spine = at(rig.spine);
    const Material cloth = tinted("cloak", mix({0.45F, 0.12F, 0.12F}, tier_color(level), 0.45F), level);
    const Material clasp = tinted("clasp", tier_color(level), level, 0.4F);
    Shapes shapes;
    // Three panels fanning out from the shoulders to the knees.
    Mesh cape;
    for (int i = -1; i <= 1; ++i) {
        const float f = static_cast<float>(i);
        // Panels 0.17 wide stand 0.15 apart, so neighbours overlap. The turn about x swings the
        // lower edge back from the legs, and the signs taken from f mirror the outer two, whose
        // lower ends spread outwards.
        append(cape, transformed(box({0.17F, 0.95F, 0.02F}),
                                 trs(spine + glm::vec3(0.15F * f, -0.08F, -0.16F - 0.02F * std::abs(f)),
                                     {0.12F, -0.25F * f, 0.06F * f})));
    }
    shapes.push_back({cloth, cape});
    shapes.push_back({cloth, transformed(cylinder(0.2F, 0.16F, 0.08F, 10),
                                         trs(spine + glm::vec3(0, 0.36F, -0.02F), {}, {1.2F, 1, 0.9F}))});
    for (float side : {-1.0F, 1.0F}) {
        shapes.push_back(
            {clasp, transformed(sphere(0.03F, 5, 8), trs(spine + glm::vec3(side * 0.13F, 0.38F, 0.12F)))});
    }
    return shapes;
}

void hold(HumanoidRig& rig, int hand, HeldKind kind, int item_level) {
    // Scaling is about the hand joint's origin, so the fist offset grows along with the item: at
    // height 1.5 it drops from 0.075 to 0.1125 below the joint. Height 1 leaves the shapes as
    // modelled.
    const glm::mat4 scale = trs({}, {}, glm::vec3(rig.proportions.height));
    for (const auto& shape : held_shapes(kind, item_level))
        add_at_joint(rig, hand, shape.material, transformed(shape.mesh, scale));
}

// The node must already exist in the model: its index isn't checked, and a negative one would turn
// into a huge number in the cast. The shapes are left unchanged, so one list can serve several
// nodes with different transforms.
void add_shapes(Model& model, int node, const Shapes& shapes, const glm::mat4& transform) {
    for (const auto& s : shapes) {
        model.nodes[static_cast<size_t>(node)].parts.push_back(
            {material(model, s.material), transformed(s.mesh, transform)});
    }
}

}  // namespace asset_gen
