/*
 * Builds the three hero classes and writes each of them twice: as an animated body with a shield
 * and six clips, and as a still figure with gear in its hands. Both start from build_hero, which
 * dresses a standard body in its rest pose. The order after that matters: geometry goes on first,
 * finish_skin then records the rest pose, and a still is posed only afterwards. Each figure ends
 * as one file in the models folder.
 */
#include "animations.h"
#include "families.h"
#include "gear_shapes.h"
#include "glb_writer.h"
#include "humanoid.h"

namespace asset_gen {

namespace {

// Picks proportions, clothes and, in the stills, gear and pose.
enum class HeroClass { Warrior, Rogue, Priest };

Proportions proportions_of(HeroClass c) {
    switch (c) {
        case HeroClass::Warrior:
            return {1.0F, 1.14F, 1.0F, true, 0.0F};
        case HeroClass::Rogue:
            return {0.98F, 0.9F, 1.0F, true, 0.0F};
        case HeroClass::Priest:
            return {1.0F, 1.0F, 1.0F, true, 0.0F};
    }
    // Reached only by a value outside the enum, which gets the default proportions.
    return {};
}

// The class's body and clothes: red and steel for the warrior, a dark green hood for the rogue, a white
// robe and tall hat for the priest.
HumanoidRig build_hero(const std::string& name, HeroClass c) {
    // Two ways of placing things are mixed below. add_skinned takes model space, so head pieces
    // start from the head centre; add_at_joint takes offsets from the joint.
    HumanoidRig rig = make_humanoid(name, proportions_of(c));
    const glm::vec3 skin(0.87F, 0.68F, 0.53F);
    const glm::vec3 head = head_centre(rig);
    const float r = head_radius(rig);
    const float b = rig.proportions.bulk;
    switch (c) {
        case HeroClass::Warrior: {
            add_standard_body(rig, {skin,
                                    {0.66F, 0.12F, 0.10F},
                                    {0.36F, 0.26F, 0.18F},
                                    {0.22F, 0.15F, 0.10F},
                                    {0.42F, 0.29F, 0.18F}});
            // The hair is a slightly larger sphere, flattened, raised and moved back. In front it
            // reaches 0.14 * 1.04 - 0.02 = 0.126, inside the head's 0.14, so the face stays bare
            // while the crown and back are covered.
            const Material hair = flat("hair", {0.35F, 0.2F, 0.1F});
            add_skinned(rig, rig.neck, hair,
                        transformed(sphere(r * 1.04F, 6, 12),
                                    trs(head + glm::vec3(0, 0.03F, -0.02F), {}, {1, 0.8F, 1})));
            add_skinned(rig, rig.neck, hair,
                        transformed(box({0.16F, 0.07F, 0.05F}), trs(head + glm::vec3(0, -0.09F, 0.1F))));
            const Material steel = flat("steel", {0.7F, 0.72F, 0.76F}, 0.4F);
            // The steel caps have radius 0.11 b against 0.075 b for the shirt's shoulder balls, so
            // they cover them from above.
            for (int shoulder : {rig.shoulder_l, rig.shoulder_r}) {
                add_at_joint(rig, shoulder, steel,
                             transformed(sphere(0.11F * b, 6, 10), trs({0, 0.02F, 0}, {}, {1, 0.7F, 1})));
            }
            // The height of 0.1 above the hips is where the spine joint sits, at the waist. Being
            // bound to the hips, the belt stays put when the spine bends.
            add_at_joint(rig, rig.hips, flat("belt", {0.25F, 0.16F, 0.08F}),
                         transformed(box({0.38F * b, 0.06F, 0.26F * b}), trs({0, 0.1F, 0})));
            // The buckle's centre is at 0.135 b, just beyond half the belt's depth of 0.26 b, so
            // it shows in front of the leather.
            add_at_joint(rig, rig.hips, flat("buckle", {0.85F, 0.7F, 0.25F}, 0.4F),
                         transformed(box({0.07F, 0.05F, 0.02F}), trs({0, 0.1F, 0.135F * b})));
            break;
        }
        case HeroClass::Rogue: {
            add_standard_body(rig, {skin,
                                    {0.16F, 0.30F, 0.18F},
                                    {0.14F, 0.14F, 0.13F},
                                    {0.10F, 0.08F, 0.07F},
                                    {0.12F, 0.1F, 0.08F}});
            // Moving the hood back opens it at the face: with a head radius of 0.137 it reaches
            // 0.154 - 0.035 = 0.119 forward, less than the head, but 0.189 behind it.
            const Material hood = flat("hood", {0.12F, 0.24F, 0.14F});
            add_skinned(rig, rig.neck, hood,
                        transformed(sphere(r * 1.12F, 8, 12), trs(head + glm::vec3(0, 0.02F, -0.035F))));
            // A turn of -2 radians about x goes past a right angle, so something pointing up ends
            // pointing backwards and slightly down, as the tip of a hood hangs.
            add_skinned(
                rig, rig.neck, hood,
                transformed(cone(0.08F, 0.2F, 8), trs(head + glm::vec3(0, 0.07F, -0.12F), {-2.0F, 0, 0})));
            add_skinned(rig, rig.neck, flat("mask", {0.08F, 0.08F, 0.08F}),
                        transformed(box({0.22F, 0.09F, 0.1F}), trs(head + glm::vec3(0, -0.07F, 0.08F))));
            add_at_joint(rig, rig.hips, flat("belt", {0.3F, 0.2F, 0.1F}),
                         transformed(box({0.34F * b, 0.05F, 0.24F * b}), trs({0, 0.1F, 0}, {0, 0, 0.12F})));
            // The same pouch on both hips, mirrored through the sign of x.
            for (float side : {-1.0F, 1.0F}) {
                add_at_joint(
                    rig, rig.hips, flat("pouch", {0.4F, 0.27F, 0.14F}),
                    transformed(box({0.07F, 0.08F, 0.05F}), trs({side * 0.13F * b, 0.04F, 0.11F * b})));
            }
            break;
        }
        case HeroClass::Priest: {
            add_standard_body(
                rig, {skin, {0.93F, 0.91F, 0.85F}, {0.85F, 0.83F, 0.78F}, {0.45F, 0.35F, 0.22F}, skin});
            // Same name and colour as the shirt of the body above, so robe and torso look like one
            // garment.
            const Material robe = flat("shirt", {0.93F, 0.91F, 0.85F});
            const Material gold = flat("gold", {0.92F, 0.74F, 0.25F}, 0.4F);
            // The skirt runs from 0.62 below the hips to 0.06 above them, and with the hips at
            // 0.95 its hem ends 0.33 above the ground. It hangs from the hips and does not follow
            // the legs.
            add_at_joint(rig, rig.hips, robe,
                         transformed(cylinder(0.3F, 0.19F, 0.68F, 12), trs({0, -0.62F, 0})));
            // The hem's radius of 0.305 lies just outside the robe's 0.3, which keeps the two
            // surfaces from coinciding.
            add_at_joint(rig, rig.hips, gold,
                         transformed(cylinder(0.305F, 0.305F, 0.04F, 12), trs({0, -0.62F, 0})));
            add_at_joint(rig, rig.spine, gold,
                         transformed(box({0.07F, 0.42F, 0.02F}), trs({0, 0.2F, 0.14F})));
            // The strip leans back by 0.15 radians to follow the robe, which narrows by 0.11 over
            // a height of 0.68. At the strip's centre the robe's radius is about 0.24, so 0.255
            // keeps it in front.
            add_at_joint(rig, rig.hips, gold,
                         transformed(box({0.07F, 0.55F, 0.02F}), trs({0, -0.25F, 0.255F}, {-0.15F, 0, 0})));
            add_skinned(rig, rig.neck, robe,
                        transformed(cylinder(r * 0.8F, r * 0.55F, 0.26F, 10),
                                    trs(head + glm::vec3(0, 0.06F, -0.01F))));
            // The band is slightly wider than the hat, 0.82 r against 0.8 r, so it stays visible
            // all round.
            add_skinned(rig, rig.neck, gold,
                        transformed(cylinder(r * 0.82F, r * 0.82F, 0.035F, 10),
                                    trs(head + glm::vec3(0, 0.07F, -0.01F))));
            add_skinned(rig, rig.neck, gold,
                        transformed(box({0.03F, 0.1F, 0.01F}), trs(head + glm::vec3(0, 0.2F, 0.09F))));
            break;
        }
    }
    return rig;
}

// The shield gets nodes of its own below the left hand, so it follows the arm without being part
// of the skin. The rim and boss are children of the board's node and move, or vanish, along with
// it. These nodes come after the skeleton and leave the joint indices as they were.
void add_builtin_shield(HumanoidRig& rig) {
    const ShieldShapes shapes = shield_shapes(0);
    const int shield = add_node(rig.model, "shield", rig.hand_l);
    add_shapes(rig.model, shield, shapes.board);
    add_shapes(rig.model, add_node(rig.model, "shield_rim", shield), shapes.rim);
    add_shapes(rig.model, add_node(rig.model, "shield_boss", shield), shapes.boss);
}

void write_animated_hero(const std::filesystem::path& assets, const std::string& name, HeroClass c) {
    HumanoidRig rig = build_hero(name, c);
    add_builtin_shield(rig);
    // Without this the skin would be written with no bind matrices.
    finish_skin(rig);
    // The clips are built from the finished rig while it is still in its rest pose.
    rig.model.clips = {attack_clip(rig), two_handed_attack_clip(rig),
                       idle_clip(rig),   two_handed_idle_clip(rig),
                       seated_clip(rig), walk_clip(rig)};
    write_glb(rig.model, assets / "models" / (name + ".glb"));
}

// The still class pictures: a warrior on guard, a crouching rogue with two daggers, a priest blessing.
void write_picture(const std::filesystem::path& assets, const std::string& name, HeroClass c) {
    HumanoidRig rig = build_hero(name, c);
    switch (c) {
        case HeroClass::Warrior:
            // Gear is bound while the arms still hang at rest; the poses below then carry it
            // along.
            hold(rig, rig.hand_r, HeldKind::Sword, 12);
            hold(rig, rig.hand_l, HeldKind::Shield, 12);
            // Must stand before the first pose_joint. Bind matrices taken from a posed skeleton
            // would cancel the pose, and the body would be drawn at rest.
            finish_skin(rig);
            // Limbs hang down and the figure faces +z, so a negative x angle swings them forward.
            // The elbow adds to the shoulder: -1.1 and -0.7 make -1.8, which puts the forearm
            // forward and slightly above level.
            pose_joint(rig, rig.shoulder_r, {-1.1F, 0, -0.25F});
            pose_joint(rig, rig.elbow_r, {-0.7F, 0, 0});
            pose_joint(rig, rig.shoulder_l, {-0.7F, 0, -0.1F});
            pose_joint(rig, rig.elbow_l, {-0.9F, 0, 0});
            // A positive z angle spreads the left leg outward and a negative one the right leg,
            // which gives the wide stance.
            pose_joint(rig, rig.leg_l, {-0.35F, 0, 0.12F});
            pose_joint(rig, rig.knee_l, {0.3F, 0, 0});
            pose_joint(rig, rig.leg_r, {0.25F, 0, -0.1F});
            break;
        case HeroClass::Rogue:
            hold(rig, rig.hand_r, HeldKind::Dagger, 12);
            hold(rig, rig.hand_l, HeldKind::Dagger, 12);
            finish_skin(rig);
            // The crouch lowers the hips, and the whole body with them, from 0.931 to 0.811. Done
            // after finish_skin, it moves the skin too; the bent knees take up the lost height.
            rig.model.nodes[static_cast<size_t>(rig.hips)].translation.y -= 0.12F;
            pose_joint(rig, rig.spine, {0.25F, 0, 0});
            // Takes back most of the spine's forward lean of 0.25, so the face stays almost
            // upright.
            pose_joint(rig, rig.neck, {-0.2F, 0, 0});
            pose_joint(rig, rig.leg_l, {-0.7F, 0, 0.2F});
            pose_joint(rig, rig.knee_l, {0.8F, 0, 0});
            pose_joint(rig, rig.leg_r, {0.1F, 0, -0.2F});
            pose_joint(rig, rig.knee_r, {0.6F, 0, 0});
            pose_joint(rig, rig.shoulder_r, {-0.9F, 0, -0.4F});
            pose_joint(rig, rig.elbow_r, {-0.6F, 0, 0});
            pose_joint(rig, rig.shoulder_l, {-0.5F, 0, 0.5F});
            pose_joint(rig, rig.elbow_l, {-0.9F, 0, 0});
            break;
        case HeroClass::Priest:
            hold(rig, rig.hand_r, HeldKind::Staff, 12);
            finish_skin(rig);
            pose_joint(rig, rig.shoulder_r, {-0.35F, 0, 0.1F});
            pose_joint(rig, rig.elbow_r, {-0.5F, 0, 0});
            // At -2.3 radians the arm has passed the horizontal, so the hand is raised in front
            // above the shoulder.
            pose_joint(rig, rig.shoulder_l, {-2.3F, 0, 0.35F});
            pose_joint(rig, rig.elbow_l, {-0.3F, 0, 0});
            pose_joint(rig, rig.neck, {-0.15F, 0, 0});
            break;
    }
    write_glb(rig.model, assets / "models" / (name + ".glb"));
}

}  // namespace

// The body_ files carry the clips and the shield, the other three are fixed poses without clips.
void generate_heroes(const std::filesystem::path& assets) {
    write_animated_hero(assets, "body_warrior", HeroClass::Warrior);
    write_animated_hero(assets, "body_rogue", HeroClass::Rogue);
    write_animated_hero(assets, "body_priest", HeroClass::Priest);
    write_picture(assets, "player", HeroClass::Warrior);
    write_picture(assets, "rogue", HeroClass::Rogue);
    write_picture(assets, "priest", HeroClass::Priest);
}

}  // namespace asset_gen
