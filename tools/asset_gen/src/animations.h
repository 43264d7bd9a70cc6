#pragma once

#include <string>
#include <utility>
#include <vector>

#include "humanoid.h"

namespace asset_gen {

// One key of a clip: joint rotations as intrinsic x-y-z Euler angles and a lift of the hips.
struct PoseKey {
    float time = 0.0F;
    std::vector<std::pair<int, glm::vec3>> angles;
    glm::vec3 hips_offset{0.0F};
};

// Samples every joint any key mentions at every key (unmentioned means unrotated) and the hips offset.
Clip make_clip(const HumanoidRig& rig, std::string name, const std::vector<PoseKey>& keys);

// The humanoid clips. Raising an arm or leg forward is a negative turn about x.
Clip attack_clip(const HumanoidRig& rig);             // the right arm swings overhead and down
Clip two_handed_attack_clip(const HumanoidRig& rig);  // both arms swing a weapon down together
Clip idle_clip(const HumanoidRig& rig);               // breathing
Clip two_handed_idle_clip(const HumanoidRig& rig);    // breathing with the weapon held before the body
Clip seated_clip(const HumanoidRig& rig);             // sitting, hands on the knees
Clip walk_clip(const HumanoidRig& rig);               // legs and arms swing in opposition
Clip slam_clip(const HumanoidRig& rig);               // both fists hammer down: the big brutes' attack
Clip float_clip(const HumanoidRig& rig, std::string name, float arm_reach);  // drifting spirits

}  // namespace asset_gen
