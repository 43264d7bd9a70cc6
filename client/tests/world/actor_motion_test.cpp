/*
 * Checks how an actor follows its server position, first as plain functions and then through the
 * system that applies them. Position glides at a speed that grows with the distance left, while
 * yaw closes a fixed exponential share of the remaining angle for a given time step. The last case
 * runs both on a mob, an NPC and a corpse in a small app whose clock is stepped by hand.
 */
#include "world/actor_motion.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "common/world_app.h"
#include "engine/app/app.h"
#include "world/yaw.h"

namespace client {
namespace {

namespace t = client::testing;

constexpr float PI = std::numbers::pi_v<float>;

TEST(ActorMotion, speed_grows_with_the_distance_behind_up_to_two_and_a_half_times) {
    struct Case {
        float base, distance, speed;
    };
    // The figures fit base + 8 x (distance - 0.5), never below the base nor above 2.5 times it. A
    // player at 0.75 gets 6 + 2 = 8; at 2.0 the sum would be 18 and is held at 15.
    const Case cases[] = {
        {MOB_SPEED, 0.3f, 1.0f},    {MOB_SPEED, 0.5f, 1.0f},    {MOB_SPEED, 1.0f, 2.5f},
        {ACTOR_SPEED, 0.5f, 6.0f},  {ACTOR_SPEED, 0.75f, 8.0f}, {ACTOR_SPEED, 1.0f, 10.0f},
        {ACTOR_SPEED, 2.0f, 15.0f}, {MOB_SPEED, 0.55f, 1.4f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(glide_speed(c.base, c.distance), c.speed, 1e-5f) << c.base << " at " << c.distance;
}

TEST(ActorMotion, glides_towards_the_target_and_jumps_beyond_two_and_a_half_units) {
    struct Case {
        const char* name;
        glm::vec3 to;
        float base, dt;
        glm::vec3 want;
    };
    // The step is speed x dt along the straight line to the target. For all three axes the
    // distance is 0.5, so 6 u/s x 0.05 s = 0.3 covers 0.6 of the way: 0.3 becomes 0.18 and 0.4
    // becomes 0.24. The jump has a dt of 0 to show that it needs no time.
    const Case cases[] = {
        {"a mob 1 behind moves 2.5 u/s", {1, 0, 0}, MOB_SPEED, 0.1f, {0.25f, 0, 0}},
        {"a player 1 behind moves 10 u/s", {1, 0, 0}, ACTOR_SPEED, 0.05f, {0.5f, 0, 0}},
        {"it never overshoots", {1, 0, 0}, ACTOR_SPEED, 0.5f, {1, 0, 0}},
        {"all three axes", {0, 0.3f, 0.4f}, ACTOR_SPEED, 0.05f, {0, 0.18f, 0.24f}},
        {"2.5 away still glides", {2.5f, 0, 0}, MOB_SPEED, 0.1f, {0.25f, 0, 0}},
        {"2.6 away jumps", {0, 2.6f, 0}, MOB_SPEED, 0.0f, {0, 2.6f, 0}},
        {"a hair away stays", {0.00005f, 0, 0}, ACTOR_SPEED, 1.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 got = glide(glm::vec3(0.0f), c.to, c.base, c.dt);
        // The tolerance is smaller than the 0.00005 of the last case, so creeping to that target
        // would be noticed.
        EXPECT_NEAR(glm::distance(got, c.want), 0.0f, 1e-5f) << c.name;
    }
}

TEST(ActorMotion, turns_the_short_way_and_ends_for_every_target) {
    const float dt = 0.05f;
    // About 0.451 of the remaining angle for one 0.05 s step.
    const float k = 1.0f - std::exp(-12.0f * dt);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float yaw, target, want;
    };
    // From 3 to -3 the plain difference is -6, but the short way is 2 pi - 6, about +0.283, so the
    // turn goes up to roughly 3.128. 8 pi is four whole turns and changes nothing.
    const Case cases[] = {
        {"a plain turn", 0.0f, 1.0f, k},
        {"from 3 to -3 across pi", 3.0f, -3.0f, 3.0f + (2 * PI - 6.0f) * k},
        {"from -3 to 3 across pi", -3.0f, 3.0f, -3.0f - (2 * PI - 6.0f) * k},
        {"whole turns more are the same target", 0.0f, 1.0f + 8 * PI, k},
        {"not a number leaves it", 0.5f, nan, 0.5f},
        {"infinity leaves it", 0.5f, -inf, 0.5f},
    };
    EXPECT_NEAR(turn_share(dt), k, 1e-7f);
    for (const Case& c : cases) EXPECT_NEAR(turn(c.yaw, c.target, k), c.want, 1e-4f) << c.name;
    // A huge but finite target is some angle: the turn ends within a half turn of where it started.
    const float huge = turn(0.5f, 1e30f, k);
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_LE(std::abs(huge - 0.5f), PI);
}

TEST(ActorMotion, yaw_of_reads_the_vertical_turn_of_any_rotation) {
    for (const float yaw : {0.0f, 1.0f, -2.5f, 3.1f}) {
        EXPECT_NEAR(yaw_of(yaw_rotation(yaw)), yaw, 1e-5f);
        // The rightmost factors act first: the model leans about its own axes and is then turned,
        // so the yaw must come out unchanged.
        const glm::quat leaning = yaw_rotation(yaw) * glm::angleAxis(0.4f, glm::vec3(1, 0, 0)) *
                                  glm::angleAxis(-0.3f, glm::vec3(0, 0, 1));
        EXPECT_NEAR(yaw_of(leaning), yaw, 1e-5f);
    }
}

TEST(ActorMotion, lerp_moves_mobs_slower_than_others_and_leaves_corpses_alone) {
    engine::App app;
    app.add_plugins(engine::time_plugin);
    app.insert_resource(engine::ManualTimeStep{0.1});
    app.add_systems(engine::Schedule::Update, engine::system<lerp_to_target>());
    engine::World& world = app.world();
    const glm::vec3 target(1.0f, 0.0f, 0.0f);
    const auto spawn = [&](EntityId id, engine::Transform at) {
        // Every actor gets the same targets, so the differences below come from the kind of id
        // alone.
        return world.spawn(std::move(id), RenderTarget{target}, YawTarget{1.0f}, at);
    };
    const glm::quat fallen = glm::angleAxis(-PI / 2, glm::vec3(1, 0, 0));
    const engine::Entity mob = spawn(EntityId::Mob{1}, engine::Transform{});
    const engine::Entity npc = spawn(EntityId::Npc{"smith"}, engine::Transform{});
    const engine::Entity corpse = spawn(EntityId::Corpse{1}, engine::Transform::from_rotation(fallen));
    app.update();  // the first frame has no time
    app.update();

    // The share for a 0.1 s step: 12 x 0.1 = 1.2.
    const float k = 1.0f - std::exp(-1.2f);
    // One unit behind, a mob moves at 2.5 u/s and covers 0.25 in 0.1 s; the NPC moves at 10 u/s
    // and just arrives.
    EXPECT_NEAR(t::component<engine::Transform>(world, mob).translation.x, 0.25f, 1e-5f);
    EXPECT_NEAR(t::component<engine::Transform>(world, npc).translation.x, 1.0f, 1e-5f);
    EXPECT_NEAR(yaw_of(t::component<engine::Transform>(world, npc).rotation), k, 1e-5f);
    // Compared exactly: neither the position nor the fallen rotation may be touched, although both
    // targets differ.
    EXPECT_EQ(t::component<engine::Transform>(world, corpse), engine::Transform::from_rotation(fallen));
}

}  // namespace
}  // namespace client
