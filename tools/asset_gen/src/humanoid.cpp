/*
 * Builds a jointed humanoid and binds simple solids to its joints. make_humanoid lays out the
 * skeleton, the add functions place geometry in model space against that rest pose, and
 * finish_skin stores the matrices that let the joints move it. Geometry must be added before
 * pose_joint is used, because joint positions are read from the current node transforms.
 */
#include "humanoid.h"

#include <glm/gtc/matrix_transform.hpp>

namespace asset_gen {

// Offsets are relative to the parent joint. For height 1 without hover they add up to hips at
// 0.95, spine at 1.05, neck at 1.48, knees at 0.48 and hands at 1.05 + 0.36 - 0.27 - 0.25 = 0.89.
HumanoidRig make_humanoid(const std::string& name, const Proportions& p) {
    HumanoidRig rig;
    rig.proportions = p;
    Model& m = rig.model;
    const float h = p.height;
    const float b = p.bulk;
    const float arm = p.height * p.arm_length;
    rig.root = add_node(m, name, -1);
    // Hover is added here alone; all other joints descend from the hips and rise with them, while
    // the root stays on the ground.
    rig.hips = add_node(m, "hips", rig.root, {0, 0.95F * h + p.hover, 0});
    rig.spine = add_node(m, "spine_pivot", rig.hips, {0, 0.10F * h, 0});
    rig.neck = add_node(m, "neck", rig.spine, {0, 0.43F * h, 0});
    rig.shoulder_l = add_node(m, "shoulder_l", rig.spine, {0.20F * b * h, 0.36F * h, 0});
    rig.elbow_l = add_node(m, "elbow_l", rig.shoulder_l, {0, -0.27F * arm, 0});
    rig.hand_l = add_node(m, "hand_l", rig.elbow_l, {0, -0.25F * arm, 0});
    rig.shoulder_r = add_node(m, "shoulder_r", rig.spine, {-0.20F * b * h, 0.36F * h, 0});
    rig.elbow_r = add_node(m, "elbow_r", rig.shoulder_r, {0, -0.27F * arm, 0});
    rig.hand_r = add_node(m, "hand_r", rig.elbow_r, {0, -0.25F * arm, 0});
    // The leg joints are made even for figures without legs, so their indices are valid for every
    // rig.
    rig.leg_l = add_node(m, "leg_l_pivot", rig.hips, {0.10F * b * h, -0.03F * h, 0});
    rig.knee_l = add_node(m, "knee_l", rig.leg_l, {0, -0.44F * h, 0});
    rig.leg_r = add_node(m, "leg_r_pivot", rig.hips, {-0.10F * b * h, -0.03F * h, 0});
    rig.knee_r = add_node(m, "knee_r", rig.leg_r, {0, -0.44F * h, 0});

    Skin skin;
    skin.mesh_name = name + "_body";
    // Takes every node from the hips to the right knee, which works because those joints are
    // created in one unbroken run. A new joint must be added between these two or it is left out
    // of the skin. The root is no joint.
    for (int i = rig.hips; i <= rig.knee_r; ++i) skin.joints.push_back(i);
    m.skin = skin;
    return rig;
}

// Follows the current rotations as well, so the result is the rest position only while nothing has
// been posed.
glm::vec3 joint_position(const HumanoidRig& rig, int joint) {
    return glm::vec3(global_matrix(rig.model, joint) * glm::vec4(0, 0, 0, 1));
}

// The skin must exist, as it does after make_humanoid. The part stores the index of its material
// in the model.
void add_skinned(HumanoidRig& rig, int joint, const Material& mat, Mesh mesh) {
    rig.model.skin->parts.push_back({joint, material(rig.model, mat), std::move(mesh)});
}

// Only the joint's position is applied, not its rotation; this suits the rest pose, where no joint
// is turned.
void add_at_joint(HumanoidRig& rig, int joint, const Material& mat, const Mesh& mesh) {
    add_skinned(rig, joint, mat, transformed(mesh, trs(joint_position(rig, joint))));
}

glm::vec3 head_centre(const HumanoidRig& rig) {
    return joint_position(rig, rig.neck) + glm::vec3(0, 0.17F * rig.proportions.height, 0);
}

// Depends on height alone, so a bulky figure does not get a bigger head.
float head_radius(const HumanoidRig& rig) {
    return 0.14F * rig.proportions.height;
}

void add_standard_body(HumanoidRig& rig, const BodyColors& c, bool with_head) {
    const float h = rig.proportions.height;
    // Unlike in make_humanoid, b already contains the height here: height 0.98 and bulk 0.9 give
    // 0.882. Widths below must not be multiplied by h again.
    const float b = rig.proportions.bulk * h;
    const float arm = h * rig.proportions.arm_length;
    const Material skin = flat("skin", c.skin);
    const Material shirt = flat("shirt", c.shirt);
    const Material trousers = flat("trousers", c.trousers);
    const Material boots = flat("boots", c.boots);
    const Material hands = flat("hands", c.hands);

    // Torso: a slightly tapered block from the waist to the shoulders.
    add_at_joint(rig, rig.spine, shirt,
                 transformed(cylinder(0.17F * b, 0.21F * b, 0.40F * h, 4),
                             trs({0, 0, 0}, {0, 0.785398F, 0}, {1, 1, 0.62F})));
    add_at_joint(rig, rig.hips, trousers,
                 transformed(box({0.34F * b, 0.18F * h, 0.22F * b}), trs({0, 0.02F * h, 0})));
    add_at_joint(rig, rig.neck, skin,
                 transformed(cylinder(0.055F * b, 0.05F * b, 0.09F * h, 8), trs({0, -0.02F * h, 0})));
    if (with_head) {
        add_skinned(rig, rig.neck, skin,
                    transformed(sphere(head_radius(rig), 10, 14), trs(head_centre(rig))));
        // An eye's centre lies 0.136 h from the head's centre, just inside the radius of 0.14 h.
        // With its own radius of 0.022 h the eye is half sunk and bulges out by about 0.018 h.
        const Material eyes = flat("eyes", {0.08F, 0.08F, 0.1F});
        for (float side : {-1.0F, 1.0F}) {
            add_skinned(
                rig, rig.neck, eyes,
                transformed(sphere(0.022F * h, 4, 6),
                            trs(head_centre(rig) + glm::vec3(side * 0.05F * h, 0.02F * h, 0.125F * h))));
        }
    }
    for (int side = 0; side < 2; ++side) {
        const int shoulder = side == 0 ? rig.shoulder_l : rig.shoulder_r;
        const int elbow = side == 0 ? rig.elbow_l : rig.elbow_r;
        const int hand = side == 0 ? rig.hand_l : rig.hand_r;
        // The ball rounds off the shoulder and fills the gap when the arm swings.
        add_at_joint(rig, shoulder, shirt, sphere(0.075F * b, 6, 8));
        // A cylinder starts at its base and grows upward, so it is lowered by its own length to
        // hang from the joint. The first radius is the lower one, hence the thinner end at the
        // elbow.
        add_at_joint(rig, shoulder, shirt,
                     transformed(cylinder(0.05F * b, 0.062F * b, 0.27F * arm, 8), trs({0, -0.27F * arm, 0})));
        add_at_joint(rig, elbow, skin,
                     transformed(cylinder(0.042F * b, 0.05F * b, 0.25F * arm, 8), trs({0, -0.25F * arm, 0})));
        add_at_joint(rig, hand, hands,
                     transformed(box({0.08F * b, 0.13F * h, 0.1F * b}), trs({0, -0.06F * h, 0.01F})));
    }
    if (!rig.proportions.legs) return;
    for (int side = 0; side < 2; ++side) {
        const int leg = side == 0 ? rig.leg_l : rig.leg_r;
        const int knee = side == 0 ? rig.knee_l : rig.knee_r;
        // The thigh is 0.46 h long but the knee is 0.44 h down, and the overlap hides the seam
        // when the knee bends.
        add_at_joint(rig, leg, trousers,
                     transformed(cylinder(0.065F * b, 0.085F * b, 0.46F * h, 8), trs({0, -0.46F * h, 0})));
        add_at_joint(rig, knee, trousers,
                     transformed(cylinder(0.055F * b, 0.068F * b, 0.3F * h, 8), trs({0, -0.32F * h, 0})));
        // The boot's shaft covers the lower end of the shin, from 0.44 h to 0.28 h below the knee.
        // With the knee at 0.48 h it ends 0.04 h above the ground, where the foot's box takes
        // over.
        add_at_joint(rig, knee, boots,
                     transformed(cylinder(0.065F * b, 0.065F * b, 0.16F * h, 8), trs({0, -0.44F * h, 0})));
        add_at_joint(rig, knee, boots,
                     transformed(box({0.11F * b, 0.08F * h, 0.22F * h}), trs({0, -0.435F * h, 0.045F * h})));
    }
}

// Stores for each joint the matrix from model space into that joint's own space, in the order of
// skin.joints, since the two lists are paired by index. Clearing first lets it run again without
// doubling the list.
void finish_skin(HumanoidRig& rig) {
    Skin& skin = *rig.model.skin;
    skin.inverse_binds.clear();
    for (int joint : skin.joints) skin.inverse_binds.push_back(glm::inverse(global_matrix(rig.model, joint)));
}

// Replaces the joint's rotation and does not add to it; joints further down the limb follow
// through their parents.
void pose_joint(HumanoidRig& rig, int joint, glm::vec3 euler) {
    rig.model.nodes[static_cast<size_t>(joint)].rotation = glm::quat_cast(euler_rotation(euler));
}

}  // namespace asset_gen
