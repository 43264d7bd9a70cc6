/*
 * Builds one rigged humanoid per monster kind and writes each as a GLB file. A table row holds a
 * kind's proportions, colours, attack style and a callback for the parts that set it apart;
 * write_mob turns the row into a rig with the standard body, lets the callback add shapes to that
 * same rig, closes the skin, attaches three clips and saves the model. Shapes for add_skinned are
 * placed in model space around the head centre, while those for add_at_joint are offsets from the
 * joint they follow. Throughout, +y is up and +z is the way the creature faces.
 */
#include <functional>

#include "angles.h"
#include "animations.h"
#include "families.h"
#include "gear_shapes.h"
#include "glb_writer.h"
#include "humanoid.h"

namespace asset_gen {

namespace {

// Parts beyond the standard body that make a kind recognisable.
using Extras = std::function<void(HumanoidRig&)>;

// Selects the clip in write_mob: Slam takes slam_clip, Swing takes attack_clip. The Slam kinds in
// the table hold no weapon.
enum class AttackStyle { Swing, Slam };

// One row of the table. mob_looks fills the fields by position, so reordering them means
// reordering every row.
struct MobLook {
    // Also the stem of the output file: two rows with the same name would write to the same path.
    const char* name;
    // The legs flag in here also decides between walking and floating clips.
    Proportions proportions;
    BodyColors colors;
    // When false, the standard body comes without a head and the extras have to model one.
    bool head;
    AttackStyle attack;
    // Runs after the standard body is in place. Calling an empty std::function throws, so a row
    // with nothing to add still needs a lambda that does nothing.
    Extras extras;
};

// Roots the horns on the upper sides of the head, 0.7 of its radius out and 0.55 up. The thickness
// follows the body height, but length is used as given. The cones are straight: curl is a tilt
// about x, where a negative value leans them backwards.
void horns(HumanoidRig& rig, const Material& mat, float length, float spread, float curl) {
    const glm::vec3 c = head_centre(rig);
    const float r = head_radius(rig);
    // The sign mirrors both the root and the lean. The z angle is negated because a positive turn
    // about z carries +y towards -x, so side 1 with spread 0.5 tips the cone towards +x by
    // sin(0.5), about 0.48 of its length.
    for (float side : {-1.0F, 1.0F}) {
        add_skinned(
            rig, rig.neck, mat,
            transformed(cone(0.035F * rig.proportions.height, length, 8),
                        trs(c + glm::vec3(side * r * 0.7F, r * 0.55F, 0), {curl, 0, -side * spread})));
    }
}

// Size and spacing of the eyes scale with the body height. The forward distance does not: it is
// added to the z of the head centre as it stands, so it has to suit the depth of the face or the
// eyes sink into it.
void glowing_eyes(HumanoidRig& rig, glm::vec3 colour, float forward) {
    const glm::vec3 c = head_centre(rig);
    const float h = rig.proportions.height;
    for (float side : {-1.0F, 1.0F}) {
        add_skinned(
            rig, rig.neck, glowing("glow_eyes", colour, 2.0F),
            transformed(sphere(0.025F * h, 4, 6), trs(c + glm::vec3(side * 0.05F * h, 0.02F * h, forward))));
    }
}

// Three claws per hand, spread wider on bulkier bodies and starting 0.12 of the body height below
// the hand joint. Turning a cone by pi - 0.3 about x points it down and slightly forward: its
// direction becomes about (0, -0.96, 0.30).
void claws(HumanoidRig& rig, const Material& mat, float length) {
    for (int hand : {rig.hand_l, rig.hand_r}) {
        for (float x : {-0.03F, 0.0F, 0.03F}) {
            add_at_joint(rig, hand, mat,
                         transformed(cone(0.012F, length, 5),
                                     trs({x * rig.proportions.bulk, -0.12F * rig.proportions.height, 0.03F},
                                         {3.14159F - 0.3F, 0, 0})));
        }
    }
}

// A robe from the waist that hides the legs of floating spirits; it tapers into wisps.
void spirit_robe(HumanoidRig& rig, const Material& mat, float top_radius, float length) {
    // The cylinder's base is lowered by length - 0.1 body heights, so its top always ends 0.1
    // heights above the hips and overlaps the torso. With height 1 and length 0.95 it runs from
    // -0.85 to 0.1.
    const float h = rig.proportions.height;
    add_at_joint(rig, rig.hips, mat,
                 transformed(cylinder(0.06F * h, top_radius * h, length * h, 10),
                             trs({0, -length * h + 0.1F * h, 0})));
    // Five wisps, 72 degrees apart. Each cone is flipped by pi to point down, and its base sits
    // 0.02 body heights above the robe's lower end, so that the two overlap in height.
    for (int i = 0; i < 5; ++i) {
        const float a = kTau * static_cast<float>(i) / 5.0F;
        add_at_joint(
            rig, rig.hips, mat,
            transformed(cone(0.05F * h, 0.25F * h, 5),
                        trs({0.12F * h * std::cos(a), -length * h + 0.12F * h, 0.12F * h * std::sin(a)},
                            {3.14159F, 0, 0})));
    }
}

std::vector<MobLook> mob_looks() {
    // A local, so the skeleton's lambda captures it by copy: the lambda outlives this function,
    // and a reference would dangle.
    const glm::vec3 bone(0.88F, 0.85F, 0.74F);
    return {
        {"skeleton",
         {1.0F, 0.72F, 1.0F, true, 0.0F},
         {bone, bone, bone, bone, bone},
         false,
         AttackStyle::Swing,
         [bone](HumanoidRig& r) {
             // This row has no standard head, so a slightly narrowed sphere and a box for the jaw
             // form the skull. Sizes can stay unscaled here because the body height is 1.
             const Material b = flat("bone", bone);
             const glm::vec3 c = head_centre(r);
             add_skinned(r, r.neck, b, transformed(sphere(0.13F, 8, 10), trs(c, {}, {0.9F, 1.0F, 1.0F})));
             add_skinned(r, r.neck, b,
                         transformed(box({0.14F, 0.07F, 0.1F}), trs(c + glm::vec3(0, -0.11F, 0.04F))));
             glowing_eyes(r, {0.3F, 0.9F, 1.0F}, c.z + 0.1F);
             // At this height the skull's surface lies about 0.124 in front of the centre, and the
             // box reaches 0.13, so only a thin dark patch shows.
             const Material dark = flat("socket", {0.05F, 0.05F, 0.05F});
             add_skinned(r, r.neck, dark,
                         transformed(box({0.04F, 0.05F, 0.02F}), trs(c + glm::vec3(0, -0.04F, 0.12F))));
             // Centres at 0.14, 0.20, 0.26 and 0.32 above the spine joint; with bars 0.025 thick
             // that leaves gaps of 0.035.
             for (int i = 0; i < 4; ++i) {  // ribs
                 add_at_joint(r, r.spine, b,
                              transformed(box({0.32F, 0.025F, 0.2F}),
                                          trs({0, 0.14F + 0.06F * static_cast<float>(i), 0.0F})));
             }
             hold(r, r.hand_r, HeldKind::Sword, 4);
         }},
        {"goblin",
         {0.62F, 1.1F, 1.15F, true, 0.0F},
         {{0.35F, 0.62F, 0.22F},
          {0.45F, 0.33F, 0.2F},
          {0.35F, 0.25F, 0.15F},
          {0.25F, 0.18F, 0.1F},
          {0.35F, 0.62F, 0.22F}},
         true,
         AttackStyle::Swing,
         [](HumanoidRig& r) {
             // Repeats the first body colour of this row by hand; change both together, or ears
             // and nose stop matching the face.
             const Material skin = flat("skin", {0.35F, 0.62F, 0.22F});
             const glm::vec3 c = head_centre(r);
             // An angle of 1.35 is just short of a right angle, so the ears point sideways with a
             // slight rise.
             for (float side : {-1.0F, 1.0F}) {  // big pointed ears
                 add_skinned(r, r.neck, skin,
                             transformed(cone(0.05F, 0.2F, 6), trs(c + glm::vec3(side * 0.07F, 0.02F, -0.01F),
                                                                   {0, 0, -side * 1.35F})));
             }
             // A quarter turn about x lays the cone along +z, which makes it a nose 0.09 long.
             add_skinned(
                 r, r.neck, skin,
                 transformed(cone(0.03F, 0.09F, 6), trs(c + glm::vec3(0, -0.01F, 0.08F), {kHalfPi, 0, 0})));
             glowing_eyes(r, {1.0F, 0.85F, 0.1F}, c.z + 0.075F);
             hold(r, r.hand_r, HeldKind::Dagger, 4);
         }},
        {"orc",
         {1.08F, 1.35F, 1.05F, true, 0.0F},
         {{0.42F, 0.5F, 0.26F},
          {0.3F, 0.26F, 0.24F},
          {0.28F, 0.22F, 0.16F},
          {0.18F, 0.14F, 0.1F},
          {0.42F, 0.5F, 0.26F}},
         true,
         AttackStyle::Swing,
         [](HumanoidRig& r) {
             const glm::vec3 c = head_centre(r);
             const Material tusk = flat("tusk", {0.95F, 0.92F, 0.8F});
             // Left upright, the cones rise from the lower jaw to just below the head centre.
             for (float side : {-1.0F, 1.0F}) {
                 add_skinned(
                     r, r.neck, tusk,
                     transformed(cone(0.022F, 0.08F, 6), trs(c + glm::vec3(side * 0.05F, -0.09F, 0.11F))));
             }
             // Narrow in x and long in z: a crest running from front to back over the head.
             add_skinned(r, r.neck, flat("hair", {0.1F, 0.08F, 0.06F}),
                         transformed(box({0.05F, 0.06F, 0.28F}), trs(c + glm::vec3(0, 0.15F, -0.02F))));
             const Material iron = flat("iron", {0.4F, 0.4F, 0.42F}, 0.5F);
             // The cones keep their default stance, so the base lies on the shoulder joint and the
             // point stands up.
             for (int shoulder : {r.shoulder_l, r.shoulder_r}) {
                 add_at_joint(r, shoulder, iron, transformed(cone(0.13F, 0.12F, 6), trs({0, 0.0F, 0})));
             }
             hold(r, r.hand_r, HeldKind::Axe, 0);
         }},
        {"ghoul",
         {0.95F, 0.8F, 1.3F, true, 0.0F},
         {{0.55F, 0.62F, 0.52F},
          {0.3F, 0.28F, 0.25F},
          {0.25F, 0.23F, 0.2F},
          {0.55F, 0.62F, 0.52F},
          {0.55F, 0.62F, 0.52F}},
         true,
         AttackStyle::Swing,
         [](HumanoidRig& r) {
             const glm::vec3 c = head_centre(r);
             glowing_eyes(r, {0.9F, 0.2F, 0.1F}, c.z + 0.12F);
             // A shallow dark box at the front of the face reads as an open mouth without cutting
             // into the head.
             add_skinned(r, r.neck, flat("maw", {0.25F, 0.05F, 0.05F}),
                         transformed(box({0.1F, 0.04F, 0.04F}), trs(c + glm::vec3(0, -0.07F, 0.11F))));
             claws(r, flat("claw", {0.2F, 0.2F, 0.15F}), 0.12F);
             // A hunch of the upper back.
             add_at_joint(r, r.spine, flat("shirt", {0.3F, 0.28F, 0.25F}),
                          transformed(sphere(0.16F, 6, 8), trs({0, 0.32F, -0.09F})));
         }},
        {"troll",
         {1.45F, 1.25F, 1.25F, true, 0.0F},
         {{0.3F, 0.52F, 0.5F},
          {0.3F, 0.52F, 0.5F},
          {0.42F, 0.3F, 0.18F},
          {0.3F, 0.52F, 0.5F},
          {0.3F, 0.52F, 0.5F}},
         true,
         AttackStyle::Slam,
         [](HumanoidRig& r) {
             const glm::vec3 c = head_centre(r);
             const Material skin = flat("skin", {0.3F, 0.52F, 0.5F});
             // An angle of 1.9 goes past the horizontal, so the long nose droops: its tip ends
             // about 0.15 further forward and 0.05 lower than its base.
             add_skinned(
                 r, r.neck, skin,
                 transformed(cone(0.06F, 0.16F, 6), trs(c + glm::vec3(0, -0.02F, 0.16F), {1.9F, 0, 0})));
             add_skinned(r, r.neck, flat("hair", {0.75F, 0.35F, 0.15F}),
                         transformed(cone(0.12F, 0.25F, 6), trs(c + glm::vec3(0, 0.14F, -0.03F))));
             glowing_eyes(r, {1.0F, 0.9F, 0.3F}, c.z + 0.17F);
             // Lowered by its own height, so the top edge meets the hips joint while the wider end
             // hangs over the thighs. It shares the third body colour, which has to be kept in
             // step by hand.
             add_at_joint(r, r.hips, flat("trousers", {0.42F, 0.3F, 0.18F}),
                          transformed(cylinder(0.35F, 0.28F, 0.3F, 8), trs({0, -0.3F, 0})));
         }},
        {"golem",
         {1.55F, 1.6F, 1.1F, true, 0.0F},
         {{0.5F, 0.48F, 0.45F},
          {0.5F, 0.48F, 0.45F},
          {0.45F, 0.43F, 0.4F},
          {0.4F, 0.38F, 0.36F},
          {0.4F, 0.38F, 0.36F}},
         false,
         AttackStyle::Slam,
         [](HumanoidRig& r) {
             // The stone parts go through faceted, which gives each face its own normal; smooth
             // shading would make the boulders look soft.
             const Material stone = flat("stone", {0.52F, 0.5F, 0.47F});
             const Material dark = flat("dark_stone", {0.38F, 0.37F, 0.35F});
             const glm::vec3 c = head_centre(r);
             add_skinned(r, r.neck, stone,
                         faceted(transformed(box({0.3F, 0.26F, 0.28F}),
                                             trs(c + glm::vec3(0, -0.04F, 0.0F), {0.1F, 0.2F, 0}))));
             add_at_joint(r, r.spine, dark,
                          faceted(transformed(box({0.75F, 0.45F, 0.45F}), trs({0, 0.5F, 0}, {0, 0, 0.05F}))));
             // Three rings and five segments are deliberately few: the coarse sphere turns into an
             // angular boulder once faceted.
             for (int shoulder : {r.shoulder_l, r.shoulder_r})
                 add_at_joint(r, shoulder, stone, faceted(sphere(0.2F, 3, 5)));
             for (int hand : {r.hand_l, r.hand_r})
                 add_at_joint(r, hand, dark,
                              faceted(transformed(box({0.22F, 0.22F, 0.22F}), trs({0, -0.12F, 0}))));
             glowing_eyes(r, {1.0F, 0.55F, 0.1F}, c.z + 0.14F);
             // The chest block is 0.45 deep, so its front lies at 0.225. The rune is 0.02 thick
             // and centred at 0.235, which puts its back exactly on that face; a deeper chest
             // would swallow it. The turn of 0.785 about z sets the square on its corner.
             add_at_joint(r, r.spine, glowing("rune", {1.0F, 0.55F, 0.1F}, 1.5F),
                          transformed(box({0.12F, 0.12F, 0.02F}), trs({0, 0.5F, 0.235F}, {0, 0, 0.785F})));
         }},
        {"banshee",
         {1.0F, 0.8F, 1.1F, false, 0.35F},
         {{0.78F, 0.88F, 0.95F},
          {0.7F, 0.82F, 0.92F},
          {0.7F, 0.82F, 0.92F},
          {0.7F, 0.82F, 0.92F},
          {0.78F, 0.88F, 0.95F}},
         true,
         AttackStyle::Swing,
         [](HumanoidRig& r) {
             const glm::vec3 c = head_centre(r);
             const Material hair = flat("hair", {0.95F, 0.97F, 1.0F});
             // A ball slightly larger than a head, shifted up and back so that the face stays
             // clear of the hair.
             add_skinned(r, r.neck, hair,
                         transformed(sphere(0.16F, 6, 10), trs(c + glm::vec3(0, 0.03F, -0.03F))));
             // Scale applies before rotation, so the fall of hair is flattened front to back first
             // and then tilted. The tilt moves its top forward by about 0.05, from -0.08 to -0.03,
             // which is the depth of the ball above.
             add_skinned(r, r.neck, hair,
                         transformed(cylinder(0.14F, 0.16F, 0.5F, 10),
                                     trs(c + glm::vec3(0, -0.45F, -0.08F), {0.1F, 0, 0}, {1, 1, 0.6F})));
             glowing_eyes(r, {0.5F, 0.9F, 1.0F}, c.z + 0.13F);
             // Stretched by 1.6 in y for a mouth held wide open.
             add_skinned(
                 r, r.neck, flat("maw", {0.1F, 0.1F, 0.2F}),
                 transformed(sphere(0.03F, 4, 6), trs(c + glm::vec3(0, -0.07F, 0.12F), {}, {1, 1.6F, 1})));
             // The row has legs set to false, so this robe is what fills the space below the hips.
             spirit_robe(r, flat("robe", {0.7F, 0.82F, 0.92F}), 0.34F, 0.95F);
         }},
        {"shadowstalker",
         {1.05F, 0.85F, 1.2F, true, 0.0F},
         {{0.16F, 0.1F, 0.22F},
          {0.12F, 0.08F, 0.16F},
          {0.12F, 0.08F, 0.16F},
          {0.08F, 0.05F, 0.1F},
          {0.16F, 0.1F, 0.22F}},
         true,
         AttackStyle::Swing,
         [](HumanoidRig& r) {
             const glm::vec3 c = head_centre(r);
             const Material body = flat("shadow", {0.16F, 0.1F, 0.22F});
             glowing_eyes(r, {0.95F, 0.1F, 0.6F}, c.z + 0.13F);
             // Negative curl sweeps the horns backwards while the spread takes them outwards.
             horns(r, body, 0.22F, 0.5F, -0.6F);
             claws(r, flat("claw", {0.6F, 0.1F, 0.5F}), 0.16F);
             // A long tail from the hips, curling up behind.
             add_at_joint(r, r.hips, body,
                          transformed(cone(0.06F, 0.9F, 8), trs({0, -0.05F, -0.1F}, {-1.7F, 0, 0})));
             // Placed by hand on the tip of the tail: the cone starts at (-0.05, -0.1) in y and z,
             // and 0.9 along the angle -1.7 adds about (-0.12, -0.89), giving (-0.17, -0.99).
             // Changing the tail's length, angle or root means working this out again.
             add_at_joint(r, r.hips, glowing("tail_tip", {0.95F, 0.1F, 0.6F}, 1.0F),
                          transformed(sphere(0.035F, 4, 6), trs({0, -0.17F, -0.99F})));
         }},
        {"minotaur",
         {1.4F, 1.3F, 1.1F, true, 0.0F},
         {{0.45F, 0.3F, 0.18F},
          {0.45F, 0.3F, 0.18F},
          {0.55F, 0.18F, 0.12F},
          {0.15F, 0.12F, 0.1F},
          {0.45F, 0.3F, 0.18F}},
         true,
         AttackStyle::Slam,
         [](HumanoidRig& r) {
             const glm::vec3 c = head_centre(r);
             const Material fur = flat("skin", {0.45F, 0.3F, 0.18F});
             // The muzzle ends at 0.16 + 0.09 = 0.25 in front of the head centre. The nose below
             // starts at 0.245, so it is sunk in slightly and leaves no gap.
             add_skinned(r, r.neck, fur,
                         transformed(box({0.16F, 0.13F, 0.18F}), trs(c + glm::vec3(0, -0.06F, 0.16F))));
             add_skinned(r, r.neck, flat("nose", {0.25F, 0.15F, 0.12F}),
                         transformed(box({0.14F, 0.06F, 0.03F}), trs(c + glm::vec3(0, -0.07F, 0.26F))));
             // The quarter turn makes the flat disc face forward, and its top overlaps the lower
             // edge of the nose by 0.01 so that it seems to hang there.
             add_skinned(r, r.neck, flat("gold", {0.9F, 0.72F, 0.2F}, 0.4F),
                         transformed(cylinder(0.04F, 0.04F, 0.012F, 10),
                                     trs(c + glm::vec3(0, -0.13F, 0.27F), {kHalfPi, 0, 0})));
             const Material horn = flat("horn", {0.92F, 0.88F, 0.75F});
             const float h = r.proportions.height;
             // At 1.2 the horns run mostly sideways, and the -0.4 about x sweeps them back. Their
             // size follows the height: at 1.4 each is about 0.45 long.
             for (float side : {-1.0F, 1.0F}) {
                 add_skinned(r, r.neck, horn,
                             transformed(cone(0.05F * h, 0.32F * h, 8),
                                         trs(c + glm::vec3(side * 0.1F * h, 0.06F * h, 0),
                                             {-0.4F, 0, -side * 1.2F})));
             }
             glowing_eyes(r, {1.0F, 0.2F, 0.1F}, c.z + 0.15F);
         }},
        {"deathknight",
         {1.12F, 1.2F, 1.0F, true, 0.0F},
         {{0.2F, 0.2F, 0.22F},
          {0.16F, 0.16F, 0.18F},
          {0.16F, 0.16F, 0.18F},
          {0.12F, 0.12F, 0.13F},
          {0.16F, 0.16F, 0.18F}},
         false,
         AttackStyle::Swing,
         [](HumanoidRig& r) {
             const glm::vec3 c = head_centre(r);
             const Material armour = flat("armour", {0.18F, 0.18F, 0.2F}, 0.35F);
             const Material red = flat("crimson", {0.55F, 0.05F, 0.06F});
             // The helmet stands in for the missing head: 0.3 high and lowered by half of that, it
             // is centred on the head. The cone then starts at 0.15, exactly on its upper rim.
             add_skinned(r, r.neck, armour,
                         transformed(cylinder(0.15F, 0.14F, 0.3F, 8), trs(c + glm::vec3(0, -0.15F, 0))));
             add_skinned(r, r.neck, armour,
                         transformed(cone(0.15F, 0.1F, 8), trs(c + glm::vec3(0, 0.15F, 0))));
             horns(r, armour, 0.22F, 0.9F, -0.3F);
             glowing_eyes(r, {1.0F, 0.1F, 0.05F}, c.z + 0.14F);
             // The flattened ball tops out at 0.02 + 0.7 * 0.13, about 0.11, and the spike starts
             // at 0.08, so its base is hidden inside.
             for (int shoulder : {r.shoulder_l, r.shoulder_r}) {
                 add_at_joint(r, shoulder, armour,
                              transformed(sphere(0.13F, 6, 8), trs({0, 0.02F, 0}, {}, {1, 0.7F, 1})));
                 add_at_joint(r, shoulder, armour, transformed(cone(0.035F, 0.16F, 6), trs({0, 0.08F, 0})));
             }
             // The cape is one rigid panel that follows the spine. Tilting it by 0.1 brings the
             // upper edge to the back and swings the lower edge about 0.05 away from the legs.
             add_at_joint(r, r.spine, red,
                          transformed(box({0.5F, 1.1F, 0.03F}), trs({0, -0.05F, -0.17F}, {0.1F, 0, 0})));
             hold(r, r.hand_r, HeldKind::Sword, 16);
         }},
        {"frostgiant",
         {1.8F, 1.2F, 1.0F, true, 0.0F},
         {{0.62F, 0.78F, 0.92F},
          {0.85F, 0.88F, 0.9F},
          {0.5F, 0.45F, 0.4F},
          {0.75F, 0.72F, 0.68F},
          {0.62F, 0.78F, 0.92F}},
         true,
         AttackStyle::Slam,
         [](HumanoidRig& r) {
             const glm::vec3 c = head_centre(r);
             // At a height of 1.8, fixed sizes would look too small, so head and shoulder parts
             // are multiplied by it.
             const float h = r.proportions.height;
             const Material white = flat("beard", {0.95F, 0.97F, 1.0F});
             // Flipped by pi, the cone hangs point down from just below the head centre.
             add_skinned(r, r.neck, white,
                         transformed(cone(0.12F * h, 0.3F * h, 8),
                                     trs(c + glm::vec3(0, -0.05F * h, 0.06F * h), {3.14159F, 0, 0})));
             add_skinned(r, r.neck, white,
                         transformed(sphere(0.15F * h, 6, 10),
                                     trs(c + glm::vec3(0, 0.03F * h, -0.02F * h), {}, {1, 0.8F, 1})));
             glowing_eyes(r, {0.6F, 0.9F, 1.0F}, c.z + 0.13F * h);
             const Material ice = glowing("ice", {0.7F, 0.9F, 1.0F}, 0.3F);
             for (int i = 0; i < 5; ++i) {  // a crown of ice shards
                 // Angles run from 27 to 153 degrees in steps of 31.5. The sine stays positive
                 // over that range, so the shards form an arc over the brow, with the third one
                 // exactly in the middle.
                 const float a = 3.14159F * (0.15F + 0.175F * static_cast<float>(i));
                 add_skinned(r, r.neck, ice,
                             transformed(cone(0.03F * h, 0.14F * h, 5),
                                         trs(c + glm::vec3(std::cos(a) * 0.11F * h, 0.1F * h,
                                                           std::sin(a) * 0.05F * h))));
             }
             for (int shoulder : {r.shoulder_l, r.shoulder_r})
                 add_at_joint(r, shoulder, white, sphere(0.1F * h, 6, 8));
         }},
        {"lich",
         {1.05F, 0.85F, 1.0F, false, 0.45F},
         {{0.85F, 0.82F, 0.7F},
          {0.3F, 0.12F, 0.4F},
          {0.3F, 0.12F, 0.4F},
          {0.3F, 0.12F, 0.4F},
          {0.85F, 0.82F, 0.7F}},
         false,
         AttackStyle::Swing,
         [](HumanoidRig& r) {
             const glm::vec3 c = head_centre(r);
             const float h = r.proportions.height;
             const Material skull = flat("bone", {0.85F, 0.82F, 0.7F});
             const Material robe = flat("robe", {0.3F, 0.12F, 0.4F});
             const Material gold = flat("gold", {0.95F, 0.75F, 0.2F}, 0.35F);
             // This row has no standard head either; the skull repeats the skeleton's layout,
             // scaled by the height.
             add_skinned(r, r.neck, skull, transformed(sphere(0.13F * h, 8, 10), trs(c)));
             add_skinned(r, r.neck, skull,
                         transformed(box({0.13F * h, 0.06F * h, 0.1F * h}),
                                     trs(c + glm::vec3(0, -0.11F * h, 0.04F * h))));
             glowing_eyes(r, {0.3F, 1.0F, 0.4F}, c.z + 0.11F * h);
             add_skinned(r, r.neck, gold,
                         transformed(cylinder(0.14F * h, 0.15F * h, 0.05F * h, 10),
                                     trs(c + glm::vec3(0, 0.08F * h, 0))));
             // The spikes start at 0.13 heights, where the band ends (0.08 + 0.05), and stand 60
             // degrees apart just inside its upper radius of 0.15.
             for (int i = 0; i < 6; ++i) {
                 const float a = kTau * static_cast<float>(i) / 6.0F;
                 add_skinned(r, r.neck, gold,
                             transformed(cone(0.025F * h, 0.08F * h, 4),
                                         trs(c + glm::vec3(0.14F * h * std::cos(a), 0.13F * h,
                                                           0.14F * h * std::sin(a)))));
             }
             // Wider at the top than at the bottom, which gives the robe its shoulders;
             // spirit_robe continues it below the hips.
             add_at_joint(r, r.spine, robe,
                          transformed(cylinder(0.18F * h, 0.25F * h, 0.45F * h, 8), trs({0, 0.0F, -0.01F})));
             // The tilt of -0.5 leans this cone back, so it rises as a collar behind the head.
             add_at_joint(
                 r, r.spine, robe,
                 transformed(cone(0.2F * h, 0.25F * h, 8), trs({0, 0.35F * h, -0.08F}, {-0.5F, 0, 0})));
             spirit_robe(r, robe, 0.3F, 1.0F);
             hold(r, r.hand_r, HeldKind::Staff, 20);
         }},
    };
}

// The order matters. The extras need the rig's joints and measurements, their shapes must be in
// before finish_skin, and the clips are built from the finished rig.
void write_mob(const std::filesystem::path& assets, const MobLook& look) {
    HumanoidRig rig = make_humanoid(look.name, look.proportions);
    add_standard_body(rig, look.colors, look.head);
    look.extras(rig);
    finish_skin(rig);
    Clip attack = look.attack == AttackStyle::Slam ? slam_clip(rig) : attack_clip(rig);
    // The two floating clips are named idle and walk, so a kind without legs still has one clip
    // for standing and one for moving. The attack clip comes first in both branches.
    if (!look.proportions.legs) {  // spirits drift instead of walking
        rig.model.clips = {attack, float_clip(rig, "idle", 0.3F), float_clip(rig, "walk", 0.9F)};
    } else {
        rig.model.clips = {attack, idle_clip(rig), walk_clip(rig)};
    }
    write_glb(rig.model, assets / "models" / (std::string(look.name) + ".glb"));
}

}  // namespace

// The temporary table lives until the loop ends, so the references to its rows stay valid.
void generate_mobs(const std::filesystem::path& assets) {
    for (const auto& look : mob_looks()) write_mob(assets, look);
}

}  // namespace asset_gen
