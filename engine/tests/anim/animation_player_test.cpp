/*
 * Drives the animation player by hand, without an app or any clip assets: play starts or finds the
 * entry of a node, advance_animation moves its clock against a given duration, and stop_all clears
 * the entries. The tests cover how clocks end, wrap and restart.
 */
#include "engine/anim/animation_player.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr AnimationNodeIndex WALK = 1;
constexpr AnimationNodeIndex ATTACK = 2;

TEST(AnimationPlayer, OnceClipHoldsItsEndAndReportsFinished) {
    AnimationPlayer player;
    ActiveAnimation& attack = play(player, ATTACK);
    EXPECT_FALSE(attack.repeat);

    advance_animation(attack, 0.3f, 0.5f);
    EXPECT_FLOAT_EQ(attack.seek_time, 0.3f);
    EXPECT_FALSE(attack.finished);

    // 0.3 + 0.3 would be 0.6, past the 0.5 s duration, so the time is held at 0.5.
    advance_animation(attack, 0.3f, 0.5f);
    EXPECT_FLOAT_EQ(attack.seek_time, 0.5f);
    EXPECT_TRUE(attack.finished);

    advance_animation(attack, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(attack.seek_time, 0.5f);
    EXPECT_TRUE(attack.finished);
}

TEST(AnimationPlayer, RepeatingClipWrapsAndNeverFinishes) {
    AnimationPlayer player;
    ActiveAnimation& walk = play(player, WALK);
    walk.repeat = true;

    advance_animation(walk, 0.75f, 1.0f);
    // 0.75 + 0.5 = 1.25, which wraps to 0.25 in a clip of 1 s.
    advance_animation(walk, 0.5f, 1.0f);
    EXPECT_NEAR(walk.seek_time, 0.25f, 1e-6f);
    advance_animation(walk, 2.0f, 1.0f);  // a long frame skips whole loops
    EXPECT_NEAR(walk.seek_time, 0.25f, 1e-6f);
    EXPECT_FALSE(walk.finished);

    // A clip of zero length has nothing to wrap by; the exact comparison with 0 also rules out a
    // NaN.
    ActiveAnimation empty{.repeat = true};
    advance_animation(empty, 0.5f, 0.0f);
    EXPECT_EQ(empty.seek_time, 0.0f);
    EXPECT_FALSE(empty.finished);
}

TEST(AnimationPlayer, StopAllThenPlayIsAHardCutFromTheStart) {
    AnimationPlayer player;
    play(player, WALK).repeat = true;
    advance_animation(player.active.at(WALK), 0.4f, 1.0f);

    // Playing an active node again keeps its place.
    EXPECT_FLOAT_EQ(play(player, WALK).seek_time, 0.4f);
    EXPECT_TRUE(player.active.at(WALK).repeat);

    stop_all(player);
    EXPECT_TRUE(player.active.empty());

    play(player, ATTACK);
    ASSERT_EQ(player.active.size(), 1u);
    EXPECT_EQ(player.active.begin()->first, ATTACK);

    stop_all(player);
    // WALK had reached 0.4 s with repeat set, so the default values here show that stop_all
    // dropped the old entry instead of pausing it.
    const ActiveAnimation& again = play(player, WALK);
    EXPECT_EQ(again.seek_time, 0.0f);
    EXPECT_FALSE(again.repeat);
    EXPECT_FALSE(again.finished);
}

}  // namespace
}  // namespace engine
