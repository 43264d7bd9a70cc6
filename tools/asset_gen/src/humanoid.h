#pragma once

#include <string>

#include "model.h"

namespace asset_gen {

// Body measures of a humanoid; 1 and 1 give a hero of about 1.8 units.
struct Proportions {
    float height = 1.0F;  // scales every length
    float bulk = 1.0F;    // scales widths and limb thickness
    float arm_length = 1.0F;
    bool legs = true;    // floating spirits have none
    float hover = 0.0F;  // lift of the whole body above the ground
};

// Node indices of the joints; the names are the anchors the gear attachment looks for.
struct HumanoidRig {
    Model model;
    Proportions proportions;
    int root = -1;
    int hips = -1;
    int spine = -1;
    int neck = -1;
    int shoulder_l = -1, shoulder_r = -1;
    int elbow_l = -1, elbow_r = -1;
    int hand_l = -1, hand_r = -1;
    int leg_l = -1, leg_r = -1;
    int knee_l = -1, knee_r = -1;
};

// Where the flat colours of the standard body go.
struct BodyColors {
    glm::vec3 skin;
    glm::vec3 shirt;
    glm::vec3 trousers;
    glm::vec3 boots;
    glm::vec3 hands;
};

// The skeleton in its rest pose: facing +z, its left at +x, every joint unrotated.
HumanoidRig make_humanoid(const std::string& name, const Proportions& proportions);

// Model-space position of a joint in the rest pose.
glm::vec3 joint_position(const HumanoidRig& rig, int joint);

// Binds model-space geometry rigidly to a joint.
void add_skinned(HumanoidRig& rig, int joint, const Material& material, Mesh mesh);
// Geometry authored around a joint (joint at the origin, world axes) bound rigidly to it.
void add_at_joint(HumanoidRig& rig, int joint, const Material& material, const Mesh& mesh);

// Head, torso, pelvis, arms, hands, legs and feet; the head is a sphere unless a kind draws its own.
void add_standard_body(HumanoidRig& rig, const BodyColors& colors, bool with_head = true);

// Fills the inverse bind matrices from the rest pose; call before posing or writing.
void finish_skin(HumanoidRig& rig);

// Sets a joint's rotation from intrinsic x-y-z Euler angles (for posed stills).
void pose_joint(HumanoidRig& rig, int joint, glm::vec3 euler);

// Head centre and radius in model space, for hats, helmets and faces.
glm::vec3 head_centre(const HumanoidRig& rig);
float head_radius(const HumanoidRig& rig);

}  // namespace asset_gen
