/*
 * Builds the campfire when the game state is entered and animates it while that state lasts.
 * spawn_campfire creates the model, two flames with meshes computed by flame_mesh, a light and the
 * embers; animate_campfire then finds the light and embers through their components and overwrites
 * intensity, position, scale and colour each frame. The flame entities are not touched after
 * spawning. Spawning and animation take the fire's position from the same constants and ground
 * height, so the parts stay together.
 */
#include "world/campfire.h"

#include <cmath>
#include <string>

#include "engine/assets/asset_server.h"
#include "engine/scene/scene_spawner.h"
#include "map/island_map.h"
#include "state/app_state.h"
#include "world/game_entity.h"
#include "world/mesh_parts.h"
#include "world/world_assets.h"

namespace client {

namespace {

// flame_mesh divides by the literals 6 (rings - 1) and 12, so changing a count means changing its
// divisor too; otherwise the last ring misses d = 1 or the circle does not close.
constexpr int FLAME_RINGS = 7;
constexpr int FLAME_RING_VERTICES = 12;
constexpr int EMBER_COUNT = 6;
constexpr float TWO_PI = 6.2831855f;

// Fades from yellowish (green 0.8, alpha 0.9) at life 0 to orange (green 0.5) with alpha 0 at life
// 1, so an ember is invisible when it jumps back to the foot.
engine::Color ember_color(float life) {
    return engine::Color::srgb(1.0f, 0.5f + 0.3f * (1.0f - life), 0.1f, 0.9f * (1.0f - life));
}

float campfire_ground() {
    return game::ground_height(CAMPFIRE_X, CAMPFIRE_Z);
}

}  // namespace

engine::Mesh flame_mesh(float radius, float height) {
    MeshParts parts;
    for (int k = 0; k < FLAME_RINGS; ++k) {
        const float d = static_cast<float>(k) / 6.0f;
        // The power term shrinks the ring to exactly 0 at d = 1, where the 12 vertices coincide as
        // the tip; the sine bulges the middle slightly. At d = 0.5 the factor is about 0.616 *
        // 1.15 = 0.71, so a radius of 0.34 becomes about 0.24.
        const float ring_radius = std::pow(1.0f - d, 0.7f) * radius * (1.0f + 0.15f * std::sin(3.0f * d));
        for (int i = 0; i < FLAME_RING_VERTICES; ++i) {
            const float around = static_cast<float>(i) / 12.0f;
            const float a = around * TWO_PI;
            parts.positions.emplace_back(ring_radius * std::cos(a), height * d, ring_radius * std::sin(a));
            parts.normals.emplace_back(std::cos(a), 0.4f, std::sin(a));
            parts.uvs.emplace_back(around, d);
        }
    }
    // Joins each ring to the one above with two triangles per segment; the top ring starts no
    // band, giving 6 * 12 * 6 = 432 indices.
    for (uint32_t k = 0; k + 1 < FLAME_RINGS; ++k) {
        for (uint32_t i = 0; i < FLAME_RING_VERTICES; ++i) {
            const uint32_t p = FLAME_RING_VERTICES * k + i;
            // The modulo closes the ring: for i = 11 the neighbour is vertex 0 of the same ring.
            const uint32_t n = FLAME_RING_VERTICES * k + (i + 1) % FLAME_RING_VERTICES;
            parts.indices.insert(parts.indices.end(), {p, n, p + FLAME_RING_VERTICES, n,
                                                       n + FLAME_RING_VERTICES, p + FLAME_RING_VERTICES});
        }
    }
    return to_mesh(std::move(parts));
}

engine::CustomMaterial fire_material(engine::AssetServer& server) {
    engine::CustomMaterial m;
    m.vertex_shader = server.load<engine::Shader>("shaders/campfire.vert");
    m.fragment_shader = server.load<engine::Shader>("shaders/campfire.frag");
    m.alpha_mode = engine::AlphaMode::Blend;
    // The triangles wind inwards: without culling the whole flame shows.
    m.cull_mode = engine::CullMode::None;
    return m;
}

float campfire_flicker(double t) {
    // The two sines sum to between -1 and 1, so the factor stays within 0.88 ± 0.12; at t = 0 the
    // result is 24640. Their unrelated speeds keep the flicker from looking like a plain pulse.
    return CAMPFIRE_LUMENS *
           static_cast<float>(0.88 + 0.12 * (0.5 * std::sin(11.0 * t) + 0.5 * std::sin(23.7 * t)));
}

void spawn_campfire(engine::Commands& commands, engine::ResMut<engine::AssetServer> server,
                    engine::ResMut<engine::Assets<engine::Mesh>> meshes,
                    engine::ResMut<engine::Assets<engine::CustomMaterial>> fire_materials,
                    engine::ResMut<engine::Assets<engine::StandardMaterial>> materials,
                    engine::Res<WorldAssets> assets) {
    const glm::vec3 centre(CAMPFIRE_X, campfire_ground(), CAMPFIRE_Z);
    commands.spawn(GameEntity{}, engine::SceneRoot{assets->campfire_scene},
                   engine::Transform::from_translation(centre));
    commands.spawn(GameEntity{}, engine::Mesh3d{meshes->add(flame_mesh(0.34f, 1.15f))},
                   engine::CustomMaterial3d{fire_materials->add(fire_material(*server))},
                   engine::Transform::from_translation(centre + glm::vec3(0, 0.1f, 0)));
    commands.spawn(GameEntity{}, engine::Mesh3d{meshes->add(flame_mesh(0.2f, 0.65f))},
                   engine::CustomMaterial3d{fire_materials->add(fire_material(*server))},
                   engine::Transform::from_translation(centre + glm::vec3(0, 0.08f, 0)));

    engine::PointLight light;
    light.color = engine::Color::srgb(1.0f, 0.55f, 0.18f);
    light.intensity = CAMPFIRE_LUMENS;
    light.range = 14.0f;
    light.radius = 0.4f;
    commands.spawn(GameEntity{}, FireLight{}, light,
                   engine::Transform::from_translation(centre + glm::vec3(0, 1.1f, 0)));

    // Each ember gets a material of its own because animate_campfire recolours it by that ember's
    // life; a shared one would give them all the same colour. Starting lives of 0, 1/6, 2/6 and so
    // on spread the sparks over the rise.
    for (int i = 0; i < EMBER_COUNT; ++i) {
        engine::StandardMaterial spark;
        spark.base_color = engine::Color::srgb(1.0f, 0.5f, 0.1f, 0.9f);
        spark.emissive = engine::Color::linear_rgb(4.0f, 1.2f, 0.15f);
        spark.unlit = true;
        spark.alpha_mode = engine::AlphaMode::Blend;
        commands.spawn(
            GameEntity{},
            Ember{static_cast<float>(i) / static_cast<float>(EMBER_COUNT), static_cast<float>(i) * 2.4f},
            engine::Mesh3d{meshes->add(engine::make_cuboid(glm::vec3(0.05f)))},
            engine::MeshMaterial3d{materials->add(spark)}, engine::Transform::from_translation(centre));
    }
}

void animate_campfire(engine::Res<engine::Time> time,
                      engine::Query<engine::PointLight&, engine::With<FireLight>> lights,
                      engine::Query<Ember&, engine::Transform&, const engine::MeshMaterial3d&> embers,
                      engine::ResMut<engine::Assets<engine::StandardMaterial>> materials) {
    const double t = time->elapsed;
    const float intensity = campfire_flicker(t);
    for (engine::PointLight& light : lights) light.intensity = intensity;

    const float ground = campfire_ground();
    const float ft = static_cast<float>(t);
    for (auto [ember, transform, material] : embers) {
        // A full rise takes 1 / 0.4 = 2.5 seconds. Subtracting 1 instead of resetting to 0 keeps
        // the excess, so 1.01 continues at 0.01 and the spacing between embers is preserved.
        ember.life += 0.4f * time->delta;
        if (ember.life > 1.0f) ember.life -= 1.0f;
        const float life = ember.life;
        // Drift is multiplied by life, so sparks leave from one point and spread to at most 0.1 in
        // x and 0.08 in z while climbing from 0.35 to 2.05 above the ground.
        transform.translation = {CAMPFIRE_X + std::sin(1.3f * ft + ember.phase) * 0.1f * life,
                                 ground + 0.35f + 1.7f * life,
                                 CAMPFIRE_Z + std::cos(1.3f * ember.phase + 1.7f * ft) * 0.08f * life};
        transform.scale = glm::vec3(1.0f - 0.7f * life);
        if (engine::StandardMaterial* m = materials->get_mut(material.handle))
            m->base_color = ember_color(life);
    }
}

void campfire_plugin(engine::App& app) {
    app.add_systems(engine::on_enter(AppState::Game), engine::system<spawn_campfire>());
    app.add_systems(engine::Schedule::Update,
                    engine::system<animate_campfire>().run_if(engine::in_state(AppState::Game)));
}

}  // namespace client
