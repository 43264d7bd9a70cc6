/*
 * Checks the combat effects from the mesh and timing functions up to the systems in a running app.
 * An FxEvent written to the message queue becomes, in the next update, a SwordSwing entity, a
 * FloatingNumber entity or both. Later updates turn and fade the swing, and raise, fade and
 * project the number, until its time runs out and the entity goes. FxRig drives this with a time
 * step set by hand, while the last test uses the HUD app to see how the effects follow the app
 * state.
 */
#include "effects/combat_fx.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "common/hud_app.h"
#include "common/world_app.h"
#include "map/island_map.h"
#include "world/game_camera.h"
#include "world/pointer_rig.h"

namespace client {
namespace {

constexpr float DEG = 0.017453292f;

TEST(CombatFx, the_swing_arc_faces_up) {
    // The counts fit a band of 24 segments with two triangles each: 25 inner and 25 outer
    // vertices, and 24 * 2 * 3 = 144 indices. The first vertex is on the inner radius at one end,
    // the last on the outer radius at the other.
    const engine::Mesh arc = swing_arc_mesh();
    ASSERT_EQ(arc.positions.size(), 50u);
    ASSERT_EQ(engine::index_count(arc), 144u);
    EXPECT_EQ(arc.colors, std::vector<glm::vec4>(50, glm::vec4(1.0f)));
    EXPECT_NEAR(arc.positions[0].x, 0.7f * std::cos(-60 * DEG), 1e-6f);
    EXPECT_NEAR(arc.positions[0].z, 0.7f * std::sin(-60 * DEG), 1e-6f);
    EXPECT_NEAR(arc.positions[49].x, 1.6f * std::cos(60 * DEG), 1e-6f);
    EXPECT_NEAR(arc.positions[49].z, 1.6f * std::sin(60 * DEG), 1e-6f);
    // Seen from above, with back faces culled, only triangles wound counter-clockwise show.
    for (std::size_t i = 0; i < 144; i += 3) {
        const glm::vec3 a = arc.positions.at(engine::index_at(arc, i));
        const glm::vec3 b = arc.positions.at(engine::index_at(arc, i + 1));
        const glm::vec3 c = arc.positions.at(engine::index_at(arc, i + 2));
        // A positive y means that the triangle's front points up; a single flipped one would leave
        // a hole in the arc.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3;
    }
}

TEST(CombatFx, a_swing_turns_through_its_sweep_and_fades) {
    // The argument is the time left, not the time passed, so 0.3 is the start. With 0.15 s left
    // half the sweep is done, -60 + 120 * 0.5 = 0, and a value below zero stays at the end angle.
    EXPECT_NEAR(swing_sweep(0.3f), -60 * DEG, 1e-6f);
    EXPECT_NEAR(swing_sweep(0.15f), 0.0f, 1e-6f);
    EXPECT_NEAR(swing_sweep(0.0f), 60 * DEG, 1e-6f);
    EXPECT_NEAR(swing_sweep(-1.0f), 60 * DEG, 1e-6f);
    EXPECT_NEAR(swing_alpha(0.3f), 0.55f, 1e-6f);
    // Opacity falls in proportion to the time left: 0.55 * 0.15 / 0.3 = 0.275.
    EXPECT_NEAR(swing_alpha(0.15f), 0.275f, 1e-6f);
    EXPECT_NEAR(swing_alpha(0.0f), 0.0f, 1e-6f);
}

// The effects' systems with the game camera over the town, one 1/20 s step a frame.
struct FxRig : testing::PointerRig {
    FxRig() {
        engine::World& w = world();
        w.init_resource<engine::Assets<engine::Mesh>>();
        w.init_resource<engine::Assets<engine::StandardMaterial>>();
        // A plain Time resource, whose delta step() sets before each update, so a test decides
        // exactly how much time a frame takes.
        w.insert_resource(engine::Time{});
        app.add_message<FxEvent>();
        app.add_systems(engine::Schedule::Startup, engine::system<init_effects>());
        app.add_systems(engine::Schedule::Update, engine::system<spawn_fx>(), engine::system<update_fx>());
    }
    // Events are written before the update, so spawn_fx meets them within the same call. An empty
    // list just lets dt pass.
    void step(const std::vector<FxEvent>& events = {}, float dt = 0.05f) {
        for (const FxEvent& e : events) world().resource_mut<engine::Messages<FxEvent>>().write(e);
        world().resource_mut<engine::Time>().delta = dt;
        app.update();
    }
    // The entities are copied out so that a test can index them; the tests take this order to be
    // that of the events.
    std::vector<engine::Entity> swings() {
        std::vector<engine::Entity> out;
        for (engine::Entity e : world().query<engine::Entity, engine::With<SwordSwing>>()) out.push_back(e);
        return out;
    }
    std::vector<engine::Entity> numbers() {
        std::vector<engine::Entity> out;
        for (engine::Entity e : world().query<engine::Entity, engine::With<FloatingNumber>>())
            out.push_back(e);
        return out;
    }
    // The fade lives in the material, so it is read through the handle. Two swings sharing one
    // material would fade together.
    float alpha_of(engine::Entity swing) {
        const auto& m = testing::component<engine::MeshMaterial3d>(world(), swing);
        return testing::asset<engine::StandardMaterial>(world(), m.handle).base_color.linear.a;
    }
};

// The arc's centre direction on the map for a swing's rotation.
glm::vec2 arc_centre(const engine::Transform& t) {
    const glm::vec3 d = t.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    return {d.x, d.z};
}

TEST(CombatFx, attacks_show_a_swing_and_a_number_above_zero) {
    FxRig rig;
    const game::Vec2 attacker{160.0f, 500.0f}, target{162.0f, 500.0f};
    rig.step({FxEvent{FxEvent::Attack{game::TargetType::Mob, "1", attacker, target, 12}},
              FxEvent{FxEvent::Attack{game::TargetType::Mob, "2", attacker, {160.0f, 503.0f}, 0}}});
    const std::vector<engine::Entity> swings = rig.swings();
    ASSERT_EQ(swings.size(), 2u);
    ASSERT_EQ(rig.numbers().size(), 1u) << "damage 0 shows no number";

    // Yaw 0 (target further along x): the arc sweeps from -60 to +60 degrees about +x.
    const engine::Entity first = swings[0];
    EXPECT_EQ(rig.world().get<SwordSwing>(first)->yaw, 0.0f);
    const auto& t = testing::component<engine::Transform>(rig.world(), first);
    EXPECT_EQ(t.translation, glm::vec3(160.0f, game::ground_height(160.0f, 500.0f) + 0.9f, 500.0f));
    // The second target lies 0 along x and 3 along z from the attacker, a quarter turn.
    EXPECT_NEAR(rig.world().get<SwordSwing>(swings[1])->yaw, 90 * DEG, 1e-6f);
    EXPECT_NE(testing::component<engine::MeshMaterial3d>(rig.world(), swings[0]).handle,
              testing::component<engine::MeshMaterial3d>(rig.world(), swings[1]).handle)
        << "a material of its own each";

    // Spawned this frame, animated from the next: along the attack direction at first, then -40 degrees
    // after 0.05 s (p = 1/6).
    glm::vec2 dir = arc_centre(t);
    EXPECT_NEAR(std::atan2(dir.y, dir.x), 0.0f, 1e-4f);
    // The 0.05 s of the spawning frame did not count, so this is the first time spent: -60 + 120 /
    // 6 = -40.
    rig.step({}, 0.05f);
    dir = arc_centre(testing::component<engine::Transform>(rig.world(), first));
    EXPECT_NEAR(std::atan2(dir.y, dir.x), -40 * DEG, 1e-4f);
    rig.step({}, 0.1f);  // 0.15 s in: across the attack direction, half faded
    dir = arc_centre(testing::component<engine::Transform>(rig.world(), first));
    EXPECT_NEAR(std::atan2(dir.y, dir.x), 0.0f, 1e-4f);
    EXPECT_NEAR(rig.alpha_of(first), 0.275f, 1e-4f);
    rig.step({}, 0.1f);
    EXPECT_EQ(rig.swings().size(), 2u);
    rig.step({}, 0.06f);  // past 0.3 s: gone
    EXPECT_TRUE(rig.swings().empty());

    // The number outlives the swing, and it hangs over the target, not the attacker.
    const engine::Entity number = rig.numbers().at(0);
    const auto& text = testing::component<engine::ui::Text>(rig.world(), number);
    EXPECT_EQ(text.text, "12");
    EXPECT_EQ(text.font_size, 20.0f);
    EXPECT_EQ(rig.world().get<FloatingNumber>(number)->world_pos,
              glm::vec3(162.0f, game::ground_height(162.0f, 500.0f) + 1.6f, 500.0f));
}

TEST(CombatFx, numbers_rise_fade_and_go_after_a_second) {
    FxRig rig;
    const game::Vec2 at{162.0f, 501.0f};
    // A step of zero seconds spawns the numbers without ageing them, so the times below add up
    // from zero. Unlike a damage of 0, a heal of 0 still gets its number.
    rig.step({FxEvent{FxEvent::Heal{at, 5}}, FxEvent{FxEvent::Xp{at, 30}}, FxEvent{FxEvent::Heal{at, 0}}},
             0.0f);
    const std::vector<engine::Entity> numbers = rig.numbers();
    ASSERT_EQ(numbers.size(), 3u);
    const auto text = [&](engine::Entity e) { return testing::component<engine::ui::Text>(rig.world(), e); };
    EXPECT_EQ(text(numbers[0]).text, "+5");
    EXPECT_EQ(text(numbers[0]).font_size, 18.0f);
    EXPECT_EQ(text(numbers[0]).color, (engine::ui::Color{0.2f, 0.9f, 0.2f, 1.0f}));
    EXPECT_EQ(text(numbers[1]).text, "+30 XP");
    EXPECT_EQ(text(numbers[1]).color, (engine::ui::Color{0.8f, 0.3f, 1.0f, 1.0f}));
    EXPECT_EQ(text(numbers[2]).text, "+0");
    const float ground = game::ground_height(162.0f, 501.0f);
    EXPECT_EQ(rig.world().get<FloatingNumber>(numbers[0])->world_pos,
              glm::vec3(162.0f, ground + 1.6f, 501.0f));
    EXPECT_EQ(rig.world().get<FloatingNumber>(numbers[1])->world_pos,
              glm::vec3(162.0f, ground + 2.0f, 501.0f));

    // Half a second: risen 0.6 units, alpha one half; the node's offsets are the projection's top-left.
    rig.step({}, 0.5f);
    const glm::vec2 expected = rig.screen({162.0f, ground + 1.6f + 0.6f, 501.0f});
    const auto& node = testing::component<engine::ui::Node>(rig.world(), numbers[0]);
    EXPECT_EQ(node.position_type, engine::ui::PositionType::Absolute);
    EXPECT_NEAR(node.inset.left.value, expected.x, 1e-3f);
    EXPECT_NEAR(node.inset.top.value, expected.y, 1e-3f);
    EXPECT_NEAR(text(numbers[0]).color.a, 0.5f, 1e-6f);

    // 0.99 s in total keeps the numbers; the next 0.01 s completes the second and removes them.
    rig.step({}, 0.49f);
    EXPECT_EQ(rig.numbers().size(), 3u);
    rig.step({}, 0.01f);
    EXPECT_TRUE(rig.numbers().empty());
}

TEST(CombatFx, numbers_wait_without_one_camera_and_hide_behind_it) {
    FxRig rig;
    rig.step({FxEvent{FxEvent::Heal{{162.0f, 501.0f}, 5}}}, 0.0f);
    const engine::Entity number = rig.numbers().at(0);
    // With two game cameras there is no single view to project through, and the frame's 0.5 s is
    // not taken from the number's life. It therefore goes after 1.5 s in all, 1.0 s of it counted
    // once this camera is removed.
    const engine::Entity second =
        rig.world().spawn(engine::Camera{}, engine::GlobalTransform{}, GameCamera{});
    rig.step({}, 0.5f);
    EXPECT_EQ(rig.world().get<FloatingNumber>(number)->life, 1.0f) << "two cameras: it waits";
    rig.world().despawn(second);

    // Behind the camera: far off to the left, colour unchanged, and gone on time.
    rig.world().get_mut<FloatingNumber>(number)->world_pos = glm::vec3(300.0f, 200.0f, 700.0f);
    // A hidden number still ages: this half second and the next use up its life.
    rig.step({}, 0.5f);
    EXPECT_EQ(testing::component<engine::ui::Node>(rig.world(), number).inset.left.value, -10000.0f);
    EXPECT_EQ(testing::component<engine::ui::Text>(rig.world(), number).color.a, 1.0f);
    rig.step({}, 0.5f);
    EXPECT_TRUE(rig.numbers().empty());
}

TEST(CombatFx, effects_show_only_in_the_world_and_leave_with_it) {
    testing::HudApp hud;
    const auto write = [&](FxEvent e) {
        hud.world().resource_mut<engine::Messages<FxEvent>>().write(std::move(e));
    };
    const game::Vec2 at{160.0f, 500.0f};
    write(FxEvent{FxEvent::Attack{game::TargetType::Mob, "1", at, {161.0f, 500.0f}, 7}});
    write(FxEvent{FxEvent::Xp{at, 3}});
    hud.frame();
    // The attack yields a swing and a number, and the XP gain one more number.
    EXPECT_EQ(hud.count<engine::With<SwordSwing>>(), 1u);
    EXPECT_EQ(hud.count<engine::With<FloatingNumber>>(), 2u);

    hud.go(AppState::Characters);
    EXPECT_EQ(hud.count<engine::With<SwordSwing>>(), 0u);
    EXPECT_EQ(hud.count<engine::With<FloatingNumber>>(), 0u);

    write(FxEvent{FxEvent::Heal{at, 4}});  // outside the world: never shown
    // Frames pass outside the world before the game state returns, and the old heal must not
    // surface on entry.
    hud.frames(3);
    hud.go(AppState::Game);
    EXPECT_EQ(hud.count<engine::With<FloatingNumber>>(), 0u);
}

}  // namespace
}  // namespace client
