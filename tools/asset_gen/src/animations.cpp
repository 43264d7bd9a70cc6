/*
 * Builds the humanoid's animation clips from short lists of poses. Each clip function writes its
 * poses as joint angles in radians plus a hips offset, and make_clip turns them into one rotation
 * channel per joint used and one translation channel for the hips. Poses that repeat over time
 * come from a local key lambda that takes the time and one or two driving values. Looping clips
 * end on the same pose they start with, so the repeat has no jump.
 */
#include "animations.h"

#include <algorithm>

namespace asset_gen {

// Collects the joints named in at least one key, then gives each a channel with one value per key.
// Times are copied in the order given, so keys must already be in ascending time. rig.hips must be
// a valid node index, since it is used to look up the rest position. With no keys the clip still
// gets a hips channel, but an empty one.
Clip make_clip(const HumanoidRig& rig, std::string name, const std::vector<PoseKey>& keys) {
    Clip clip;
    clip.name = std::move(name);
    std::vector<int> joints;
    for (const auto& key : keys) {
        for (const auto& [joint, angles] : key.angles) {
            if (std::find(joints.begin(), joints.end(), joint) == joints.end()) joints.push_back(joint);
        }
    }
    // Sorting by node index makes the channel order independent of the order in which the poses
    // mention their joints.
    std::sort(joints.begin(), joints.end());
    for (int joint : joints) {
        Channel channel;
        channel.node = joint;
        for (const auto& key : keys) {
            // A joint that a key leaves out gets zero angles at that time; it doesn't hold its
            // previous pose. In attack_clip the spine is named only at 0.15 and 0.32, so it is at
            // zero at 0.0 and 0.6. If a key names a joint twice, the last entry wins.
            glm::vec3 euler(0.0F);
            for (const auto& [j, angles] : key.angles) {
                if (j == joint) euler = angles;
            }
            const glm::quat q = glm::quat_cast(euler_rotation(euler));
            channel.times.push_back(key.time);
            // Stored as x, y, z, w, whereas glm's quaternion constructor takes w first.
            channel.values.emplace_back(q.x, q.y, q.z, q.w);
        }
        clip.channels.push_back(std::move(channel));
    }
    Channel lift;
    lift.node = rig.hips;
    lift.path = ChannelPath::Translation;
    const glm::vec3 rest = rig.model.nodes[static_cast<size_t>(rig.hips)].translation;
    for (const auto& key : keys) {
        lift.times.push_back(key.time);
        // The offset is a fraction of the rig's height added to the hips' rest position, so one
        // pose suits rigs of different sizes: -0.03 on a height of 2 lowers the hips by 0.06. The
        // fourth component is only filler for a translation.
        lift.values.emplace_back(rest + key.hips_offset * rig.proportions.height, 0.0F);
    }
    clip.channels.push_back(std::move(lift));
    return clip;
}

// The right arm is raised by 0.15 and swung down by 0.32 while the spine twists from 0.35 to -0.4.
// The first and last keys are equal, so the clip returns to its starting pose.
Clip attack_clip(const HumanoidRig& r) {
    return make_clip(r, "attack",
                     {{0.0F, {{r.shoulder_r, {-0.3F, 0, 0}}, {r.elbow_r, {-0.3F, 0, 0}}}, {}},
                      {0.15F,
                       {{r.shoulder_r, {-2.7F, 0, -0.2F}},
                        {r.elbow_r, {-0.6F, 0, 0}},
                        {r.spine, {0, 0.35F, 0}},
                        {r.shoulder_l, {-0.3F, 0, 0.2F}}},
                       {}},
                      {0.32F,
                       {{r.shoulder_r, {-0.7F, 0, 0.35F}},
                        {r.elbow_r, {-0.1F, 0, 0}},
                        {r.spine, {0.15F, -0.4F, 0}},
                        {r.shoulder_l, {0.3F, 0, 0.1F}}},
                       {0, -0.03F, 0}},
                      {0.6F, {{r.shoulder_r, {-0.3F, 0, 0}}, {r.elbow_r, {-0.3F, 0, 0}}}, {}}});
}

// Both arms take the same swing angle at 0.18 and 0.36, with mirrored z angles that keep the hands
// together. The left leg and knee appear only in the 0.36 key, so they bend for the strike and are
// back at zero by 0.7.
Clip two_handed_attack_clip(const HumanoidRig& r) {
    return make_clip(r, "attack_two_handed",
                     {{0.0F,
                       {{r.shoulder_r, {-0.5F, 0, 0.2F}},
                        {r.shoulder_l, {-0.6F, 0, -0.35F}},
                        {r.elbow_r, {-0.9F, 0, 0}},
                        {r.elbow_l, {-0.7F, 0, 0}}},
                       {}},
                      {0.18F,
                       {{r.shoulder_r, {-2.8F, 0, 0.25F}},
                        {r.shoulder_l, {-2.8F, 0, -0.25F}},
                        {r.elbow_r, {-0.5F, 0, 0}},
                        {r.elbow_l, {-0.5F, 0, 0}},
                        {r.spine, {-0.15F, 0, 0}}},
                       {}},
                      {0.36F,
                       {{r.shoulder_r, {-0.9F, 0, 0.25F}},
                        {r.shoulder_l, {-0.9F, 0, -0.25F}},
                        {r.elbow_r, {-0.2F, 0, 0}},
                        {r.elbow_l, {-0.2F, 0, 0}},
                        {r.spine, {0.35F, 0, 0}},
                        {r.leg_l, {-0.3F, 0, 0}},
                        {r.knee_l, {0.3F, 0, 0}}},
                       {0, -0.06F, 0}},
                      {0.7F,
                       {{r.shoulder_r, {-0.5F, 0, 0.2F}},
                        {r.shoulder_l, {-0.6F, 0, -0.35F}},
                        {r.elbow_r, {-0.9F, 0, 0}},
                        {r.elbow_l, {-0.7F, 0, 0}}},
                       {}}});
}

Clip idle_clip(const HumanoidRig& r) {
    // breath runs from 0 to 1 and back over 2.4 seconds. At 1 the spine is at -0.03 and the neck
    // at 0.04, which roughly cancels the tilt at the head.
    const auto key = [&](float t, float breath) {
        return PoseKey{t,
                       {{r.spine, {-0.03F * breath, 0, 0}},
                        {r.neck, {0.04F * breath, 0, 0}},
                        {r.shoulder_l, {0, 0, 0.06F + 0.04F * breath}},
                        {r.shoulder_r, {0, 0, -0.06F - 0.04F * breath}},
                        {r.elbow_l, {-0.1F, 0, 0}},
                        {r.elbow_r, {-0.1F, 0, 0}}},
                       {0, -0.008F * breath, 0}};
    };
    return make_clip(r, "idle", {key(0.0F, 0.0F), key(1.2F, 1.0F), key(2.4F, 0.0F)});
}

Clip two_handed_idle_clip(const HumanoidRig& r) {
    // The constant part of each angle is the two-handed stance and the breath part is small
    // movement on top: the right shoulder goes from -0.45 to -0.5. The hips stay slightly lowered
    // throughout, from -0.01 to -0.02 of the height.
    const auto key = [&](float t, float breath) {
        return PoseKey{t,
                       {{r.spine, {-0.03F * breath, 0.1F, 0}},
                        {r.shoulder_r, {-0.45F - 0.05F * breath, 0, 0.15F}},
                        {r.elbow_r, {-0.9F, 0, 0}},
                        {r.shoulder_l, {-0.6F - 0.05F * breath, 0, -0.4F}},
                        {r.elbow_l, {-0.8F, 0, 0}},
                        {r.leg_l, {-0.15F, 0, 0}},
                        {r.leg_r, {0.1F, 0, 0}}},
                       {0, -0.01F * breath - 0.01F, 0}};
    };
    return make_clip(r, "idle_two_handed", {key(0.0F, 0.0F), key(1.2F, 1.0F), key(2.4F, 0.0F)});
}

Clip seated_clip(const HumanoidRig& r) {
    // Sitting on the ground, knees up, forearms resting on them.
    const auto key = [&](float t, float breath) {
        return PoseKey{t,
                       {{r.leg_l, {-2.0F, 0, 0.15F}},
                        {r.leg_r, {-2.0F, 0, -0.15F}},
                        {r.knee_l, {1.6F, 0, 0}},
                        {r.knee_r, {1.6F, 0, 0}},
                        {r.spine, {0.12F - 0.03F * breath, 0, 0}},
                        {r.shoulder_l, {-0.9F, 0, -0.1F}},
                        {r.shoulder_r, {-0.9F, 0, 0.1F}},
                        {r.elbow_l, {-0.5F, 0, 0}},
                        {r.elbow_r, {-0.5F, 0, 0}}},
                       {0, -0.75F, 0}};
    };
    return make_clip(r, "seated", {key(0.0F, 0.0F), key(1.5F, 1.0F), key(3.0F, 0.0F)});
}

Clip walk_clip(const HumanoidRig& r) {
    // swing goes 1, 0, -1, 0, 1 over one second, a full cycle of two steps. At 1 the left leg is
    // at -0.55 and the right at 0.55, and each arm turns against the leg on its side. The knee of
    // the leg with the positive angle bends to 0.6; at swing 0 both knees take 0.15. lift lowers
    // the hips when the legs are spread and raises them as they pass.
    const auto key = [&](float t, float swing, float lift) {
        return PoseKey{t,
                       {{r.leg_l, {-0.55F * swing, 0, 0}},
                        {r.leg_r, {0.55F * swing, 0, 0}},
                        {r.knee_l, {swing < 0 ? 0.6F : 0.15F, 0, 0}},
                        {r.knee_r, {swing > 0 ? 0.6F : 0.15F, 0, 0}},
                        {r.shoulder_l, {0.45F * swing, 0, 0.05F}},
                        {r.shoulder_r, {-0.45F * swing, 0, -0.05F}},
                        {r.elbow_l, {-0.3F, 0, 0}},
                        {r.elbow_r, {-0.3F, 0, 0}},
                        {r.spine, {-0.05F, 0.08F * swing, 0}}},
                       {0, lift, 0}};
    };
    return make_clip(r, "walk",
                     {key(0.0F, 1.0F, -0.02F), key(0.25F, 0.0F, 0.01F), key(0.5F, -1.0F, -0.02F),
                      key(0.75F, 0.0F, 0.01F), key(1.0F, 1.0F, -0.02F)});
}

// Carries the same clip name, "attack", as attack_clip, so a lookup by name can't tell the two
// apart within one set of clips. The empty first and last keys put each joint used at zero angles,
// so the motion starts and ends in the rest pose.
Clip slam_clip(const HumanoidRig& r) {
    return make_clip(r, "attack",
                     {{0.0F, {}, {}},
                      {0.25F,
                       {{r.shoulder_r, {-2.9F, 0, 0.3F}},
                        {r.shoulder_l, {-2.9F, 0, -0.3F}},
                        {r.elbow_r, {-0.4F, 0, 0}},
                        {r.elbow_l, {-0.4F, 0, 0}},
                        {r.spine, {-0.2F, 0, 0}}},
                       {0, 0.02F, 0}},
                      {0.45F,
                       {{r.shoulder_r, {-0.8F, 0, 0.2F}},
                        {r.shoulder_l, {-0.8F, 0, -0.2F}},
                        {r.spine, {0.45F, 0, 0}},
                        {r.leg_l, {-0.4F, 0, 0}},
                        {r.knee_l, {0.5F, 0, 0}}},
                       {0, -0.08F, 0}},
                      {0.8F, {}, {}}});
}

Clip float_clip(const HumanoidRig& r, std::string name, float arm_reach) {
    // wave goes 0, 1, 0, -1, 0 over 3.2 seconds, moving the hips up and down by 0.06 of the height
    // around their rest position. arm_reach is negated, so a larger positive value swings both
    // arms further in the direction the attack clips use to raise them.
    const auto key = [&](float t, float wave) {
        return PoseKey{t,
                       {{r.shoulder_l, {-arm_reach, 0, 0.25F + 0.1F * wave}},
                        {r.shoulder_r, {-arm_reach, 0, -0.25F - 0.1F * wave}},
                        {r.elbow_l, {-0.3F, 0, 0}},
                        {r.elbow_r, {-0.3F, 0, 0}},
                        {r.spine, {0.05F * wave, 0, 0.03F * wave}}},
                       {0, 0.06F * wave, 0}};
    };
    return make_clip(r, std::move(name),
                     {key(0.0F, 0.0F), key(0.8F, 1.0F), key(1.6F, 0.0F), key(2.4F, -1.0F), key(3.2F, 0.0F)});
}

}  // namespace asset_gen
