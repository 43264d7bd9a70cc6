/*
 * Checks where the follow camera stands, where it points and how far it is zoomed. The first tests
 * call the plain functions for the transform and the offset switch with fixed numbers. The later
 * ones run a whole client through InWorld: a test feeds in a snapshot or wheel messages, lets the
 * app run a frame, then reads the camera's transform and CameraZoom back out of the world. What is
 * fed in shows only after such a frame, so the checks come after an update.
 */
#include "world/game_camera.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/world_app.h"
#include "common/world_snapshots.h"
#include "map/island_map.h"
#include "state/session.h"
#include "world/camera_offset.h"

namespace client {
namespace {

namespace t = client::testing;

bool finite(const engine::Transform& tf) {
    const glm::vec3 p = tf.translation;
    const glm::quat r = tf.rotation;
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(r.x) &&
           std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w);
}

// Where the camera points, as a unit direction.
glm::vec3 aim(const engine::Transform& tf) {
    return tf.forward();
}

TEST(GameCamera, hangs_at_the_zoomed_offset_and_aims_just_above_the_feet) {
    struct Case {
        const char* name;
        glm::vec3 focus, offset;
        float zoom;
        glm::vec3 at, looks_at;
    };
    const Case cases[] = {
        {"the default", {100, 2, 300}, DEFAULT_CAM_OFFSET, 1.0f, {109.9f, 22, 309.9f}, {100, 2.6f, 300}},
        {"zoomed in", {100, 2, 300}, DEFAULT_CAM_OFFSET, 0.5f, {104.95f, 12, 304.95f}, {100, 2.6f, 300}},
        {"another offset", {0, 0, 0}, {12, 25, 12}, 1.8f, {21.6f, 45, 21.6f}, {0, 0.6f, 0}},
    };
    for (const Case& c : cases) {
        const engine::Transform tf = follow_transform(c.focus, c.offset, c.zoom);
        EXPECT_NEAR(glm::distance(tf.translation, c.at), 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(glm::distance(aim(tf), glm::normalize(c.looks_at - c.at)), 0.0f, 1e-5f) << c.name;
        EXPECT_GT(tf.up().y, 0.0f) << c.name << ": the sky is up";
    }
}

TEST(GameCamera, straight_above_the_player_the_picture_top_is_north_and_far_out_it_aims_the_same) {
    // An offset straight up makes the view direction parallel to the world's up axis, so that axis
    // can't settle which way the picture's top faces. The result must still be finite, with north
    // (-z) at the top.
    const engine::Transform above = follow_transform({5, 1, 5}, {0, 30, 0}, 1.0f);
    EXPECT_TRUE(finite(above));
    EXPECT_NEAR(glm::distance(aim(above), glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(above.up(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f) << "the way W walks";
    EXPECT_EQ(ground_forward({0, 30, 0}), glm::vec2(0, -1));

    // Far out, subtracting the two points would lose every digit: the aim comes from the offset alone.
    const engine::Transform far = follow_transform({1e30f, 0, -1e30f}, DEFAULT_CAM_OFFSET, 1.0f);
    // Near 1e30 neighbouring floats lie about 7.6e22 apart, so adding 9.9 to x or z changes
    // nothing.
    EXPECT_TRUE(finite(far));
    EXPECT_NEAR(glm::distance(aim(far), aim(follow_transform({}, DEFAULT_CAM_OFFSET, 1.0f))), 0.0f, 1e-6f);
}

// Pieces that are not finite numbers are dropped first, and then exactly three must be left.
// "1,x,2,3" therefore gives (1, 2, 3), while "1,2,inf" has only two left and falls back to the
// default offset.
TEST(GameCamera, the_offset_switch_takes_exactly_three_numbers) {
    struct Case {
        std::optional<std::string> value;
        glm::vec3 want;
    };
    const Case cases[] = {
        {std::nullopt, {9.9f, 20, 9.9f}}, {"12,25,12", {12, 25, 12}},    {" 12 , 25 ,\t12 ", {12, 25, 12}},
        {"1,x,2,3", {1, 2, 3}},           {"0,30,0", {0, 30, 0}},        {"1,2", DEFAULT_CAM_OFFSET},
        {"1,2,3,4", DEFAULT_CAM_OFFSET},  {"", DEFAULT_CAM_OFFSET},      {"1,2,inf", DEFAULT_CAM_OFFSET},
        {"nan,1,2,3", {1, 2, 3}},         {"1;2;3", DEFAULT_CAM_OFFSET},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_cam_offset(c.value), c.want) << c.value.value_or("(unset)");
}

// The client in the world as "Ann" playing "Hero".
struct InWorld {
    t::WorldApp w;
    // The names are set before the game state is entered. Snapshots in these tests use them in
    // lower case joined by a colon, so "Ann" and "Hero" are matched by the key "ann:hero".
    InWorld() {
        w.world().resource_mut<Session>().account = "Ann";
        w.world().resource_mut<Session>().character = "Hero";
        w.go(AppState::Game);
    }
    const engine::Transform& camera() {
        return w.world().query<const engine::Transform&, engine::With<GameCamera>>().single();
    }
    // Writes all the steps before a single update, so they count as messages of the same frame.
    void wheel(std::vector<float> steps) {
        for (const float y : steps)
            w.world().resource_mut<engine::Messages<engine::MouseWheel>>().write({0, y});
        w.app.update();
    }
    float zoom() { return w.world().resource<CameraZoom>().value; }
};

TEST(GameCamera, follows_the_one_local_player_and_else_looks_at_the_town) {
    InWorld in;
    engine::World& world = in.w.world();
    in.w.app.update();
    EXPECT_NEAR(glm::distance(in.camera().translation, CAMERA_START_TARGET + DEFAULT_CAM_OFFSET), 0.0f, 1e-4f)
        << "nobody to follow";

    const game::Vec2 p{100.5f, 300.5f};
    const glm::vec3 feet(p.x, game::ground_height(p.x, p.y), p.y);
    // Bob stands in the same snapshot but is not the session's hero, so he must not count as a
    // second one to follow.
    t::receive(world, t::snapshot({t::character("ann:hero", "Warrior", p),
                                   t::character("bob:bo", "Rogue", {90, 300})}));
    in.w.frames(2);
    EXPECT_NEAR(glm::distance(in.camera().translation, feet + DEFAULT_CAM_OFFSET), 0.0f, 1e-4f);
    // The feet cancel out of the aim: 0.6 up minus the offset leaves (-9.9, -19.4, -9.9) before
    // normalizing.
    EXPECT_NEAR(glm::distance(aim(in.camera()), glm::normalize(glm::vec3(0, 0.6f, 0) - DEFAULT_CAM_OFFSET)),
                0.0f, 1e-5f);

    // The camera follows the glide: it moves with the drawn position, not the target.
    t::receive(world, t::snapshot({t::character("ann:hero", "Warrior", {p.x + 1.0f, p.y})}));
    // Only one frame runs here, so the player is still between the old and the new position, as
    // the strict bounds below require.
    in.w.app.update();
    const engine::Transform& player =
        world.query<const engine::Transform&, engine::With<LocalPlayer>>().single();
    EXPECT_GT(player.translation.x, p.x);
    EXPECT_LT(player.translation.x, p.x + 1.0f);
    EXPECT_NEAR(glm::distance(in.camera().translation, player.translation + DEFAULT_CAM_OFFSET), 0.0f, 1e-4f);

    // With two local players there is no single one to follow, and the camera goes back to the
    // start target instead of picking one.
    world.spawn(LocalPlayer{}, engine::Transform::from_xyz(0, 0, 0));
    in.w.app.update();
    EXPECT_NEAR(glm::distance(in.camera().translation, CAMERA_START_TARGET + DEFAULT_CAM_OFFSET), 0.0f, 1e-4f)
        << "two to follow";
}

// One wheel line changes the zoom by 0.08, so five lines up take 1.0 to 0.6. The clamped value is
// what is kept: -20 would reach 2.6 but stops at 1.8, and two lines up then give 1.64 at once.
TEST(GameCamera, the_wheel_zooms_within_its_bounds) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> frames;  // wheel amounts per frame
        std::vector<float> zoom_after;           // after each frame
    };
    // Only the NaN message is skipped, not its frame: {nan, 1} still moves the zoom from 1.0 to
    // 0.92.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"up brings it closer, step by step, down to 0.6",
         {{1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}},
         {0.92f, 0.84f, 0.76f, 0.68f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f}},
        {"three lines at once", {{3}}, {0.76f}},
        {"messages of a frame in order", {{-3, 1}}, {1.16f}},
        {"far out stops at 1.8", {{-20}, {2}}, {1.8f, 1.64f}},
        {"an amount that is no number is skipped", {{nan}, {nan, 1}}, {1.0f, 0.92f}},
    };
    for (const Case& c : cases) {
        InWorld in;
        t::receive(in.w.world(), t::snapshot({t::character("ann:hero", "Warrior", {100.5f, 300.5f})}));
        in.w.frames(2);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            in.wheel(c.frames[i]);
            EXPECT_NEAR(in.zoom(), c.zoom_after[i], 1e-5f) << c.name << ", frame " << i;
        }
        // One more frame, so the check below does not depend on whether the zoom or the camera's
        // place is worked out first within a frame.
        in.w.app.update();
        const glm::vec3 feet =
            in.w.world().query<const engine::Transform&, engine::With<LocalPlayer>>().single().translation;
        EXPECT_NEAR(glm::distance(in.camera().translation, feet + DEFAULT_CAM_OFFSET * in.zoom()), 0.0f,
                    1e-4f)
            << c.name;
    }
}

TEST(GameCamera, a_starting_zoom_holds_until_the_wheel_and_leaving_the_world_resets_it) {
    // The variable has to be set while InWorld is being built, since the zoom is checked right
    // after that. It is unset again at once because the environment is shared by the later tests
    // of the process.
    setenv("QUORVIK_ZOOM", "0.3", 1);
    InWorld in;
    unsetenv("QUORVIK_ZOOM");
    EXPECT_FLOAT_EQ(in.zoom(), 0.3f);
    in.w.frames(2);
    EXPECT_NEAR(glm::distance(in.camera().translation, CAMERA_START_TARGET + DEFAULT_CAM_OFFSET * 0.3f), 0.0f,
                1e-4f);
    // The starting 0.3 lies below the wheel's lower bound. Half a line up would give 0.26, and
    // clamping lifts that to 0.6.
    in.wheel({0.5f});
    EXPECT_FLOAT_EQ(in.zoom(), 0.6f) << "the wheel's bounds hold from the first step";

    // Moves the zoom to 0.76, so that the reset to 1.0 below is a visible change.
    in.wheel({-2});
    EXPECT_NE(in.zoom(), 1.0f);
    in.w.go(AppState::Characters);
    EXPECT_EQ(in.zoom(), 1.0f);
    in.w.go(AppState::Game);
    in.w.app.update();
    EXPECT_NEAR(glm::distance(in.camera().translation, CAMERA_START_TARGET + DEFAULT_CAM_OFFSET), 0.0f,
                1e-4f);
}

}  // namespace
}  // namespace client
