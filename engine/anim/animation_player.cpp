/*
 * Starts, stops and advances playbacks, which a player keeps by node index.
 */
#include "engine/anim/animation_player.h"

#include <cmath>

namespace engine {

void stop_all(AnimationPlayer& player) {
    player.active.clear();
}

ActiveAnimation& play(AnimationPlayer& player, AnimationNodeIndex node) {
    return player.active[node];
}

void advance_animation(ActiveAnimation& animation, float delta, float duration) {
    if (animation.finished) return;
    animation.seek_time += delta;
    if (animation.seek_time < duration) return;
    if (!animation.repeat) {
        animation.seek_time = duration;
        animation.finished = true;
    } else {
        // Keeps the overshoot so loops stay smooth: 2.2 s into a 2 s clip becomes 0.2 s. A zero
        // duration would make fmod give NaN.
        animation.seek_time = duration > 0.0f ? std::fmod(animation.seek_time, duration) : 0.0f;
    }
}

}  // namespace engine
