/*
 * Turns FxEvent messages into short-lived entities and animates them until they expire.
 * init_effects builds one arc mesh at start-up; spawn_fx then creates a swing for each attack and
 * text nodes for numbers. update_fx counts down the seconds left on each entity and derives
 * rotation, height and alpha from them through progress(), so no other animation state is stored.
 * Swings are placed in the world, while numbers keep a world position that is projected to the
 * screen on each update.
 */
#include "effects/combat_fx.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "map/island_map.h"
#include "proto/overloaded.h"
#include "world/game_entity.h"

namespace client {

namespace {

// The 120 degree arc is cut into 24 steps of 5 degrees.
constexpr int SWING_STEPS = 24;
constexpr float SWING_HALF_ANGLE = 1.0471976f;  // 60 degrees
constexpr float SWING_INNER_RADIUS = 0.70000005f;
constexpr float SWING_OUTER_RADIUS = 1.6f;
constexpr float SWING_HEIGHT = 0.9f;  // above the ground at the attacker
constexpr float DEGREE = 0.017453292f;

constexpr float DAMAGE_FONT_SIZE = 20.0f;
constexpr float GAIN_FONT_SIZE = 18.0f;
constexpr float NUMBER_HEIGHT = 1.6f;  // above the ground at the target
// Higher than NUMBER_HEIGHT, so an experience gain starts above a damage or heal number at the
// same target.
constexpr float XP_HEIGHT = 2.0f;

const glm::vec3 UP{0.0f, 1.0f, 0.0f};

engine::Color swing_colour(float alpha) {
    return engine::Color::srgb(1.0f, 0.95f, 0.6f, alpha);
}

// yaw runs from map x towards map y, which is world z, but a positive turn about +y takes +x
// towards -z. Hence the minus: a yaw of 90 degrees turns +x onto +z.
glm::quat turn(float yaw) {
    return glm::angleAxis(-yaw, UP);
}

// Map x and y become world x and z; world y is the height.
glm::vec3 above_ground(game::Vec2 at, float height) {
    return {at.x, game::ground_height(at.x, at.y) + height, at.y};
}

// Progress from 0 to 1 as `left` runs down from `total` seconds.
float progress(float left, float total) {
    // Clamped at both ends, so a timer that has run below zero still gives 1. With 0.15 of 0.3
    // seconds left the result is 0.5.
    return 1.0f - std::min(1.0f, std::max(0.0f, left / total));
}

void spawn_number(engine::Commands& commands, std::string text, float font_size, engine::ui::Color colour,
                  glm::vec3 at) {
    engine::ui::Node node;
    // Absolute, because update_fx places the number through its left and top insets.
    node.position_type = engine::ui::PositionType::Absolute;
    engine::ui::Text content;
    content.text = std::move(text);
    content.font_size = font_size;
    content.color = colour;
    commands.spawn(GameEntity{}, FloatingNumber{at, NUMBER_SECONDS}, node, content);
}

}  // namespace

engine::Mesh swing_arc_mesh() {
    engine::Mesh mesh;
    // Inclusive: 24 steps need 25 rays, which gives 50 vertices. The angle is -60 degrees at k =
    // 0, 0 at k = 12 and +60 at k = 24.
    for (int k = 0; k <= SWING_STEPS; ++k) {
        const float a = static_cast<float>(k) / static_cast<float>(SWING_STEPS) * (2.0f * SWING_HALF_ANGLE) -
                        SWING_HALF_ANGLE;
        const glm::vec3 direction(std::cos(a), 0.0f, std::sin(a));
        mesh.positions.push_back(direction * SWING_INNER_RADIUS);
        mesh.positions.push_back(direction * SWING_OUTER_RADIUS);
    }
    mesh.normals.assign(mesh.positions.size(), UP);
    mesh.colors.assign(mesh.positions.size(), glm::vec4(1.0f));
    // Wound counter-clockwise seen from above, so that they face up, where their normals point.
    std::vector<uint32_t> indices;
    for (uint32_t k = 0; k < SWING_STEPS; ++k) {
        // Inner and outer vertices alternate, so ray k owns 2k and 2k + 1. For k = 0 the two
        // triangles are 0, 2, 1 and 1, 2, 3.
        const uint32_t inner = 2 * k, outer = 2 * k + 1, next_inner = 2 * k + 2, next_outer = 2 * k + 3;
        indices.insert(indices.end(), {inner, next_inner, outer, outer, next_inner, next_outer});
    }
    mesh.indices = std::move(indices);
    return mesh;
}

float swing_sweep(float remaining) {
    // With 0.3 seconds left this is -60 degrees, with 0.15 it is 0, and at 0 or below it stays at
    // +60. The result is in radians.
    return (progress(remaining, SWING_SECONDS) * 120.0f - 60.0f) * DEGREE;
}

float swing_alpha(float remaining) {
    // Falls in a straight line: 0.55 at the start, 0.275 with 0.15 seconds left, 0 at the end.
    return (1.0f - progress(remaining, SWING_SECONDS)) * SWING_ALPHA;
}

void init_effects(engine::Commands& commands, engine::ResMut<engine::Assets<engine::Mesh>> meshes) {
    commands.insert_resource(SwingMesh{meshes->add(swing_arc_mesh())});
}

void spawn_fx(engine::Commands& commands, engine::MessageReader<FxEvent> events,
              std::optional<engine::Res<SwingMesh>> swing_mesh,
              engine::ResMut<engine::Assets<engine::StandardMaterial>> materials) {
    // Without the shared mesh nothing is spawned, not even the numbers.
    if (!swing_mesh) return;
    for (const FxEvent& event : events.read()) {
        std::visit(game::Overloaded{
                       [&](const FxEvent::Attack& a) {
                           // Measured in map coordinates, as turn() expects. If attacker and
                           // target stand on the same spot, atan2 gives 0 and the swing points
                           // along +x.
                           const float yaw = std::atan2(a.target_pos.y - a.attacker_pos.y,
                                                        a.target_pos.x - a.attacker_pos.x);
                           // Each swing gets its own material because update_fx changes its alpha;
                           // a shared one would make all swings fade together.
                           engine::StandardMaterial material;
                           material.base_color = swing_colour(SWING_ALPHA);
                           material.alpha_mode = engine::AlphaMode::Blend;
                           material.unlit = true;
                           engine::Transform transform = engine::Transform::from_translation(
                               above_ground(a.attacker_pos, SWING_HEIGHT));
                           transform.rotation = turn(yaw);
                           commands.spawn(GameEntity{}, SwordSwing{SWING_SECONDS, yaw},
                                          engine::Mesh3d{(*swing_mesh)->handle},
                                          engine::MeshMaterial3d{materials->add(material)}, transform);
                           // An attack without damage still shows its swing but no number.
                           if (a.damage > 0)
                               spawn_number(commands, fmt::format("{}", a.damage), DAMAGE_FONT_SIZE,
                                            engine::ui::Color{1.0f, 1.0f, 1.0f, 1.0f},
                                            above_ground(a.target_pos, NUMBER_HEIGHT));
                       },
                       [&](const FxEvent::Heal& h) {
                           spawn_number(commands, fmt::format("+{}", h.amount), GAIN_FONT_SIZE,
                                        engine::ui::Color{0.2f, 0.9f, 0.2f, 1.0f},
                                        above_ground(h.target_pos, NUMBER_HEIGHT));
                       },
                       [&](const FxEvent::Xp& x) {
                           spawn_number(commands, fmt::format("+{} XP", x.amount), GAIN_FONT_SIZE,
                                        engine::ui::Color{0.8f, 0.3f, 1.0f, 1.0f},
                                        above_ground(x.target_pos, XP_HEIGHT));
                       },
                   },
                   event.value);
    }
}

// Swings advance first and need no camera; the numbers follow only if there is a view to project
// them with.
void update_fx(engine::Commands& commands, engine::Res<engine::Time> time, Swings swings,
               engine::ResMut<engine::Assets<engine::StandardMaterial>> materials, FloatingNumbers numbers,
               GameCameras cameras, std::optional<engine::Res<engine::ui::UiContext>> ui) {
    const float dt = time->delta;
    for (auto [entity, swing, transform, material] : swings) {
        swing.remaining -= dt;
        transform.rotation = turn(swing.yaw + swing_sweep(swing.remaining));
        // The lookup can yield null; the swing then still turns and expires, only without fading.
        if (engine::StandardMaterial* m = materials->get_mut(material.handle))
            m->base_color = swing_colour(swing_alpha(swing.remaining));
        // Checked after the last pose is set; the clamp in progress() keeps that pose at +60
        // degrees and alpha 0 even if dt overshot.
        if (swing.remaining <= 0.0f) commands.entity(entity).despawn();
    }

    // Numbers wait, neither ageing nor moving, until there is one game camera to place them with.
    const std::optional<engine::ViewportCamera> view = ui ? game_view(cameras, **ui) : std::nullopt;
    if (!view) return;
    for (auto [entity, number, node, text] : numbers) {
        number.life -= dt;
        const float p = progress(number.life, NUMBER_SECONDS);
        // With 0.5 seconds of life left, p is 0.5: the number stands 0.6 units above its start at
        // half alpha.
        const glm::vec3 point = number.world_pos + glm::vec3(0.0f, NUMBER_RISE * p, 0.0f);
        if (const std::optional<glm::vec2> at = engine::world_to_viewport(*view, point)) {
            node.inset.left = engine::ui::Val::px(at->x);
            node.inset.top = engine::ui::Val::px(at->y);
            text.color.a = 1.0f - p;
        } else {
            // Moving the left inset alone is enough to hide it. Its life keeps running, so it
            // still expires, and both insets are set again once the point projects.
            node.inset.left = engine::ui::Val::px(NUMBER_OFF_SCREEN);
        }
        if (number.life <= 0.0f) commands.entity(entity).despawn();
    }
}

}  // namespace client
