/*
 * Builds a ring from two flat meshes under one root entity and keeps it at the current target.
 * Entering the game state spawns the root hidden and stores the two material handles in RingMats;
 * each update in that state then resolves the target's id text to a ground point, moves and shows
 * the root, and repaints those materials. Nodes are placed from the tile in their id text, while
 * the other kinds are looked up among the actors. When no point is found the root is hidden and
 * the materials stay as they were.
 */
#include "world/target_ring.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/render_plugin.h"
#include "engine/render/shadow.h"
#include "map/island_map.h"
#include "state/app_state.h"
#include "world/game_entity.h"
#include "world/target_id.h"

namespace client {

namespace {

const glm::vec3 UP{0.0f, 1.0f, 0.0f};

// The angle is k / RING_SEGMENTS of a full turn from +x towards +z: of 48 segments, k = 12 lies on
// +z, and k = 48 comes back to the place of k = 0.
glm::vec3 on_circle(float radius, int k) {
    const float a =
        static_cast<float>(k) / static_cast<float>(RING_SEGMENTS) * 2.0f * std::numbers::pi_v<float>;
    return {radius * std::cos(a), 0.0f, radius * std::sin(a)};
}

// The red is the one ring_color gives by default; update_target_ring replaces it when the target's
// kind calls for another.
engine::StandardMaterial ring_material(float alpha) {
    engine::StandardMaterial m;
    m.base_color = engine::Color::srgb(1.0f, 0.22f, 0.12f, alpha);
    m.unlit = true;
    m.alpha_mode = engine::AlphaMode::Blend;
    return m;
}

engine::Color with_alpha(engine::Color c, float alpha) {
    c.linear.a = alpha;
    return c;
}

// The position of the first actor with this id.
std::optional<glm::vec2> actor_ground(const ActorQuery& actors, const EntityId& wanted) {
    for (const auto& [id, at] : actors)
        if (id == wanted) return glm::vec2(at.position.x, at.position.z);
    return std::nullopt;
}

// Where the target stands on the ground plane (world x, world z); nothing hides the ring. `depleted_node`
// tells that the target is a node reported depleted.
std::optional<glm::vec2> target_ground(const CurrentTarget& target, const DepletedNodes& depleted,
                                       const ActorQuery& actors, bool& depleted_node) {
    using game::TargetType;
    // Each case undoes the text form that target_of gave the id; a text that does not parse leaves
    // the target without a place, but does not drop it.
    switch (target.target_type) {
        case TargetType::Node: {
            const std::optional<Tile> tile = parse_node_id(target.target_id);
            if (!tile) return std::nullopt;
            if (depleted.tiles.contains(*tile)) {
                // Only this case sets the flag, so the caller can tell a depleted node, whose
                // target is cleared, from a target that merely has no place now.
                depleted_node = true;
                return std::nullopt;
            }
            // The half steps move from the tile's corner to its centre: tile (4, 7) gives (4.5,
            // 7.5).
            return glm::vec2(static_cast<float>(tile->first) + 0.5f, static_cast<float>(tile->second) + 0.5f);
        }
        case TargetType::Player:
            return actor_ground(actors, EntityId{EntityId::Player{target.target_id}});
        case TargetType::Npc:
            return actor_ground(actors, EntityId{EntityId::Npc{target.target_id}});
        case TargetType::Mob:
        case TargetType::Corpse: {
            const std::optional<uint32_t> number = parse_actor_number(target.target_id);
            if (!number) return std::nullopt;
            return target.target_type == TargetType::Mob
                       ? actor_ground(actors, EntityId{EntityId::Mob{*number}})
                       : actor_ground(actors, EntityId{EntityId::Corpse{*number}});
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

// A triangle fan: vertex 0 is the centre and vertices 1 to 49 run around the rim, the last one
// repeating the first position so that the final triangle closes the circle.
engine::Mesh ring_disc_mesh() {
    engine::Mesh mesh;
    mesh.positions.push_back(glm::vec3(0.0f));
    for (int k = 0; k <= RING_SEGMENTS; ++k) mesh.positions.push_back(on_circle(RING_INNER_RADIUS, k));
    mesh.normals.assign(mesh.positions.size(), UP);
    std::vector<uint32_t> indices;
    // k + 1 comes before k so that the triangles wind counter-clockwise seen from above, matching
    // the upward normals. The last one, k = 48, uses vertices 0, 49 and 48.
    for (uint32_t k = 1; k <= RING_SEGMENTS; ++k) indices.insert(indices.end(), {0, k + 1, k});
    mesh.indices = std::move(indices);
    return mesh;
}

// Vertices come in pairs along the circle, inner at even indices and outer at odd ones: 49 pairs,
// the last on top of the first to close the band.
engine::Mesh ring_band_mesh() {
    engine::Mesh mesh;
    for (int k = 0; k <= RING_SEGMENTS; ++k) {
        mesh.positions.push_back(on_circle(RING_INNER_RADIUS, k));
        mesh.positions.push_back(on_circle(RING_OUTER_RADIUS, k));
    }
    mesh.normals.assign(mesh.positions.size(), UP);
    std::vector<uint32_t> indices;
    // Each step joins one pair to the next with two upward-facing triangles. The last step, i =
    // 94, reaches vertex 97, the last of the 98.
    for (uint32_t i = 0; i < 2 * RING_SEGMENTS; i += 2)
        indices.insert(indices.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
    mesh.indices = std::move(indices);
    return mesh;
}

engine::Color ring_color(game::TargetType type) {
    switch (type) {
        case game::TargetType::Node:
            return engine::Color::srgb(0.3f, 0.9f, 0.3f);
        case game::TargetType::Corpse:
            return engine::Color::srgb(1.0f, 0.78f, 0.2f);
        case game::TargetType::Player:
        case game::TargetType::Npc:
            return engine::Color::srgb(0.3f, 0.55f, 1.0f);
        default:
            return engine::Color::srgb(1.0f, 0.22f, 0.12f);
    }
}

void target_ring_plugin(engine::App& app) {
    app.add_systems(engine::on_enter(AppState::Game), engine::system<spawn_target_ring>());
    app.add_systems(engine::Schedule::Update,
                    engine::system<update_target_ring>().run_if(engine::in_state(AppState::Game)));
}

void spawn_target_ring(engine::Commands& commands, engine::ResMut<engine::Assets<engine::Mesh>> meshes,
                       engine::ResMut<engine::Assets<engine::StandardMaterial>> materials) {
    // Band and disc need a material each because their alphas differ; the handles are kept so that
    // the colour can be changed later without touching the entities.
    const RingMats mats{materials->add(ring_material(RING_BAND_ALPHA)),
                        materials->add(ring_material(RING_DISC_ALPHA))};
    // Only this root is moved and hidden; the two meshes are its children with identity transforms
    // and follow it.
    const engine::Entity ring =
        commands.spawn(GameEntity{}, TargetRing{}, engine::Transform{}, engine::Visibility::Hidden).id();
    commands.entity(ring).spawn_child(engine::Mesh3d{meshes->add(ring_disc_mesh())},
                                      engine::MeshMaterial3d{mats.disc}, engine::Transform{},
                                      engine::NotShadowCaster{});
    commands.entity(ring).spawn_child(engine::Mesh3d{meshes->add(ring_band_mesh())},
                                      engine::MeshMaterial3d{mats.band}, engine::Transform{},
                                      engine::NotShadowCaster{});
    commands.insert_resource(mats);
}

void update_target_ring(
    engine::ResMut<CurrentTarget> target, engine::Res<DepletedNodes> depleted, ActorQuery actors,
    std::optional<engine::Res<RingMats>> mats,
    engine::ResMut<engine::Assets<engine::StandardMaterial>> materials,
    engine::Query<engine::Transform&, engine::Visibility&, engine::With<TargetRing>> rings) {
    auto ring = rings.get_single();
    if (!ring) return;
    auto& [transform, visibility] = *ring;

    bool dropped = false;
    const std::optional<glm::vec2> at = target_ground(target.get(), *depleted, actors, dropped);
    // A dropped target comes with no position, so the ring is also hidden in this same run.
    if (dropped) *target = CurrentTarget{};
    if (!at) {
        if (visibility != engine::Visibility::Hidden) visibility = engine::Visibility::Hidden;
        return;
    }
    if (visibility != engine::Visibility::Inherited) visibility = engine::Visibility::Inherited;
    // The ground height is taken at the centre only, and the lift keeps the flat ring above it
    // there.
    transform.translation = {at->x, game::ground_height(at->x, at->y) + RING_LIFT, at->y};

    // Placing and showing the ring do not depend on the materials, so this check comes after them.
    if (!mats) return;
    const engine::Color colour = ring_color(target.get().target_type);
    const auto paint = [&](const engine::Handle<engine::StandardMaterial>& handle, float alpha) {
        const engine::Color wanted = with_alpha(colour, alpha);
        const engine::StandardMaterial* now = materials.get().get(handle);
        // Colours are compared with their alpha, and get_mut is reached only on a difference:
        // while the target's kind stays the same, the materials are only read.
        if (!now || now->base_color.linear == wanted.linear) return;
        if (engine::StandardMaterial* m = materials->get_mut(handle)) m->base_color = wanted;
    };
    paint((*mats)->band, RING_BAND_ALPHA);
    paint((*mats)->disc, RING_DISC_ALPHA);
}

}  // namespace client
