// The target ring, a swing with its floating number and the house ghost drawn through the follow camera
// into a hidden window, saved under <build>/gallery/world/.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "common/gallery.h"
#include "common/pixels.h"
#include "common/world_app.h"
#include "common/world_snapshots.h"
#include "effects/combat_fx.h"
#include "engine/asset_data/color.h"
#include "engine/input/input_events.h"
#include "engine/render/camera.h"
#include "engine/render/projection.h"
#include "engine/ui/components.h"
#include "engine/ui/ui_context.h"
#include "map/island_map.h"
#include "state/session.h"
#include "world/camera_zoom.h"
#include "world/game_camera.h"
#include "world/placement.h"
#include "world/target_ring.h"
#include "world/world_assets.h"

namespace client {
namespace {

namespace t = client::testing;
using t::Rgb;

constexpr glm::uvec2 kSize{960, 540};
constexpr game::Vec2 ME{160.5f, 500.5f};
constexpr game::Vec2 ORC{163.0f, 500.5f};
constexpr game::Vec2 SMITH{158.5f, 502.5f};
constexpr game::Vec2 CORPSE{163.5f, 497.5f};
constexpr Rgb SWING_RGB{255, 242, 153};  // the swing's pale gold

glm::vec3 on_ground(game::Vec2 at) {
    return {at.x, game::ground_height(at.x, at.y), at.y};
}

Rgb rgb8(engine::Color c) {
    const auto channel = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    const glm::vec4 s = c.to_srgb();
    return {channel(s.r), channel(s.g), channel(s.b)};
}

std::string text(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// A picture with the game camera that drew it.
struct Shot {
    std::vector<std::uint8_t> pixels;
    t::ScreenPicture picture;

    Rgb at(glm::vec3 world_point) const {
        const auto p = picture.pixel_of(world_point);
        return p ? picture.at(*p) : Rgb{-1000, -1000, -1000};
    }
};

// The local player's warrior by the campfire, an orc two steps east, the smith and a corpse, seen through the
// follow camera.
struct Scene {
    t::WorldApp w{VO_ASSET_DIR, kSize};

    Scene() {
        engine::World& world = w.world();
        world.resource_mut<Session>().account = "ann";
        world.resource_mut<Session>().character = "hero";
        // The pointer's and the numbers' view of the window, which the UI would keep.
        engine::ui::UiContext ui;
        ui.viewport = glm::vec2(kSize);
        world.insert_resource(std::move(ui));
        w.load_everything();
        w.go(AppState::Game);
        world.resource_mut<CameraZoom>().value = 0.6f;
        t::receive(world, t::snapshot({t::character("ann:hero", "Warrior", ME, 1.57f),
                                       t::mob(3, game::MobKind::Orc, ORC, -1.57f), t::npc("smith", SMITH),
                                       t::corpse(5, game::MobKind::Goblin, CORPSE)}));
        w.frames(20);
    }
    engine::World& world() { return w.world(); }

    Shot shoot(int frames) {
        w.frames(frames);
        Shot shot;
        shot.pixels = engine::read_pixels(world().resource_mut<engine::RenderContext>().renderer, {}, kSize);
        auto [camera, at] =
            world()
                .query<const engine::Camera&, const engine::GlobalTransform&, engine::With<GameCamera>>()
                .single();
        const float aspect = static_cast<float>(kSize.x) / static_cast<float>(kSize.y);
        shot.picture = {shot.pixels, kSize,
                        engine::projection_matrix(camera.projection, aspect) * glm::inverse(at.matrix)};
        return shot;
    }
    // Where a world point shows, in the logical pixels the cursor uses.
    glm::vec2 screen(glm::vec3 point) {
        auto [camera, at] =
            world()
                .query<const engine::Camera&, const engine::GlobalTransform&, engine::With<GameCamera>>()
                .single();
        const auto view = engine::perspective_viewport_camera(at.matrix, camera.projection, glm::vec2(kSize));
        return engine::world_to_viewport(view, point).value_or(glm::vec2(-1.0f));
    }
    void strike(game::Vec2 from, game::Vec2 to, int32_t damage) {
        world().resource_mut<engine::Messages<FxEvent>>().write(
            FxEvent{FxEvent::Attack{game::TargetType::Player, "ann:hero", from, to, damage}});
    }
};

// Points along the middle of the rim, every 30 degrees.
std::vector<glm::vec3> rim_points(game::Vec2 centre) {
    std::vector<glm::vec3> points;
    const float radius = (RING_INNER_RADIUS + RING_OUTER_RADIUS) / 2.0f;
    for (int k = 0; k < 12; ++k) {
        const float a = glm::radians(30.0f * static_cast<float>(k));
        points.push_back(on_ground(centre) +
                         glm::vec3(radius * std::cos(a), RING_LIFT, radius * std::sin(a)));
    }
    return points;
}

// How many of the points show the colour.
int showing(const Shot& shot, const std::vector<glm::vec3>& points, Rgb colour) {
    int n = 0;
    for (const glm::vec3& p : points) n += t::colour_near(shot.at(p), colour, 6) ? 1 : 0;
    return n;
}

TEST(CombatPictures, the_ring_rims_the_target_in_its_kind_colour_and_nothing_without_one) {
    Scene s;
    const Shot plain = s.shoot(2);
    struct Case {
        game::TargetType type;
        const char* id;
        game::Vec2 at;
        const char* picture;
    };
    for (const Case& c : {Case{game::TargetType::Mob, "3", ORC, "target_ring.png"},
                          Case{game::TargetType::Npc, "smith", SMITH, "target_ring_npc.png"},
                          Case{game::TargetType::Corpse, "5", CORPSE, "target_ring_corpse.png"}}) {
        SCOPED_TRACE(c.picture);
        const Rgb colour = rgb8(ring_color(c.type));
        const std::vector<glm::vec3> rim = rim_points(c.at);
        EXPECT_EQ(showing(plain, rim, colour), 0) << "no ring before the target is chosen";

        s.world().resource_mut<CurrentTarget>() = CurrentTarget{c.type, c.id};
        const Shot ringed = s.shoot(2);
        t::save_to_gallery("world", c.picture, kSize.x, kSize.y, ringed.pixels);
        // The body hides the far side of the rim; the near side shows all round.
        EXPECT_GE(showing(ringed, rim, colour), 7) << "the rim in " << text(colour);
    }

    s.world().resource_mut<CurrentTarget>() = CurrentTarget{};
    const Shot cleared = s.shoot(2);
    for (const game::Vec2 at : {ORC, SMITH, CORPSE})
        EXPECT_EQ(showing(cleared, rim_points(at), rgb8(ring_color(game::TargetType::Mob))) +
                      showing(cleared, rim_points(at), rgb8(ring_color(game::TargetType::Npc))) +
                      showing(cleared, rim_points(at), rgb8(ring_color(game::TargetType::Corpse))),
                  0)
            << "no ring once the target is cleared";
}

// The picture's pixel lies between the plain one and the swing's colour, at least `share` of the way.
bool blended_toward_swing(Rgb plain, Rgb got, float share) {
    const int p[3] = {plain.r, plain.g, plain.b}, g[3] = {got.r, got.g, got.b};
    const int s[3] = {SWING_RGB.r, SWING_RGB.g, SWING_RGB.b};
    int moved = 0, distance = 0;
    for (int i = 0; i < 3; ++i) {
        const int lo = std::min(p[i], s[i]) - 4, hi = std::max(p[i], s[i]) + 4;
        if (g[i] < lo || g[i] > hi) return false;
        moved += std::abs(g[i] - p[i]);
        distance += std::abs(s[i] - p[i]);
    }
    return distance > 60 && static_cast<float>(moved) >= share * static_cast<float>(distance);
}

// Points along the middle of the swing's band where its entity lays it out now (`side` 1), or the same
// points turned half round the attacker (`side` -1), where nothing of it lies.
std::vector<glm::vec3> swing_points(engine::World& world, float side) {
    std::vector<glm::vec3> points;
    for (const auto& [swing, at] : world.query<const SwordSwing&, const engine::GlobalTransform&>()) {
        for (int degrees = -50; degrees <= 50; degrees += 10) {
            const float a = glm::radians(static_cast<float>(degrees));
            const glm::vec4 local(side * 1.15f * std::cos(a), 0.0f, side * 1.15f * std::sin(a), 1.0f);
            points.push_back(glm::vec3(at.matrix * local));
        }
    }
    return points;
}

// How many of the points show the swing blended over the plain picture.
int swing_shown(const Shot& plain, const Shot& shot, const std::vector<glm::vec3>& points) {
    int n = 0;
    for (const glm::vec3& p : points) n += blended_toward_swing(plain.at(p), shot.at(p), 0.3f) ? 1 : 0;
    return n;
}

TEST(CombatPictures, the_swing_shows_from_the_follow_camera_where_it_sweeps_and_goes_with_its_fade) {
    Scene s;
    const Shot plain = s.shoot(2);

    s.strike(ME, ORC, 12);
    const Shot struck = s.shoot(3);
    t::save_to_gallery("world", "swing.png", kSize.x, kSize.y, struck.pixels);
    const std::vector<glm::vec3> arc = swing_points(s.world(), 1.0f);
    ASSERT_EQ(arc.size(), 11u) << "one swing";
    EXPECT_GE(swing_shown(plain, struck, arc), 9) << "the arc's band is drawn seen from above";
    EXPECT_EQ(swing_shown(plain, struck, swing_points(s.world(), -1.0f)), 0) << "and only there";

    // Its number floats above the orc (the real app draws it: see the scripted fight's picture).
    const auto numbers =
        s.world().query<const engine::ui::Node&, const engine::ui::Text&, engine::With<FloatingNumber>>();
    ASSERT_EQ(numbers.count(), 1u);
    for (const auto& [node, label] : numbers) {
        EXPECT_EQ(label.text, "12");
        const glm::vec2 orc = s.screen(on_ground(ORC));
        EXPECT_NEAR(node.inset.left.value, orc.x, 20.0f);
        EXPECT_LT(node.inset.top.value, orc.y - 40.0f) << "above the orc";
    }

    // Gone once faded: the same places show the town again.
    const Shot after = s.shoot(static_cast<int>(SWING_SECONDS * 60.0f) + 2);
    EXPECT_EQ(s.w.count<engine::With<SwordSwing>>(), 0u);
    EXPECT_EQ(swing_shown(plain, after, arc), 0);
}

// A ghost material's colour in 8-bit sRGB with its alpha.
glm::vec4 ghost_colour(const engine::World& world, const engine::Handle<engine::StandardMaterial>& material) {
    const glm::vec4 c = t::asset<engine::StandardMaterial>(world, material).base_color.to_srgb();
    return {c.r * 255.0f, c.g * 255.0f, c.b * 255.0f, c.a};
}

// The colour laid over the pixel at its alpha.
Rgb over(Rgb below, glm::vec4 colour) {
    const auto mix = [&](int under, float top) {
        return static_cast<int>(std::lround(top * colour.a + static_cast<float>(under) * (1.0f - colour.a)));
    };
    return {mix(below.r, colour.r), mix(below.g, colour.g), mix(below.b, colour.b)};
}

TEST(CombatPictures, the_house_ghost_is_green_where_it_may_stand_and_red_where_it_may_not) {
    Scene s;
    const Shot plain = s.shoot(1);
    struct Case {
        glm::vec2 ground;
        bool placeable;
        const char* picture;
    };
    // The square by the campfire is a road; beside its east edge lies a free plot within reach.
    for (const Case& c : {Case{{158.0f, 498.0f}, false, "ghost_invalid.png"},
                          Case{{166.5f, 499.5f}, true, "ghost_valid.png"}}) {
        SCOPED_TRACE(c.picture);
        PlacingDeed& placing = s.world().resource_mut<PlacingDeed>();
        placing.active = true;
        placing.kind = game::HouseKind::House;
        const glm::vec2 cursor = s.screen({c.ground.x, PLACEMENT_PLANE_Y, c.ground.y});
        s.world().resource_mut<engine::CursorState>() = engine::CursorState{cursor, cursor, true};
        const Shot shown = s.shoot(3);
        t::save_to_gallery("world", c.picture, kSize.x, kSize.y, shown.pixels);

        const auto ghosts = s.world().query<const engine::GlobalTransform&, engine::With<HouseGhost>>();
        ASSERT_EQ(ghosts.count(), 1u);
        // The slab's top, a little off the door marker towards the back.
        const glm::vec3 top = glm::vec3(ghosts.single().matrix * glm::vec4(0.0f, 0.05f, -0.3f, 1.0f));
        const Rgb before = plain.at(top), now = shown.at(top);
        const WorldAssets& assets = s.world().resource<WorldAssets>();
        const Rgb valid = over(before, ghost_colour(s.world(), assets.ghost_valid_material));
        const Rgb invalid = over(before, ghost_colour(s.world(), assets.ghost_invalid_material));
        const Rgb wanted = c.placeable ? valid : invalid, other = c.placeable ? invalid : valid;
        EXPECT_TRUE(t::colour_near(now, wanted, 14)) << text(now) << " wanted " << text(wanted);
        EXPECT_FALSE(t::colour_near(now, other, 40)) << text(now) << " is the other colour " << text(other);
    }
}

}  // namespace
}  // namespace client
