/*
 * Builds a static prop from a table of boxes: one root entity carries the identity, the position
 * and the world membership, and each table row becomes two child entities beneath it. The outline
 * material is created once and its handle passed along for every row, while each row gets a fill
 * material of its own. Offsets are relative to the root, so only the root holds a world position.
 */
#include "world/chest.h"

#include <array>

#include "engine/render/render_plugin.h"
#include "engine/transform/transform.h"
#include "engine/transform/visibility.h"
#include "world/entity_id.h"
#include "world/game_entity.h"
#include "world/tile_to_world.h"

namespace client {

namespace {

// Offset and size are in the root's space; srgb holds raw components that become a Color only when
// the part is spawned.
struct ChestPart {
    glm::vec3 offset;
    glm::vec3 size;
    glm::vec3 srgb;
};

constexpr glm::vec3 DARK_WOOD{0.3f, 0.18f, 0.07f};
constexpr glm::vec3 BRASS{0.85f, 0.62f, 0.16f};

// With boxes centred on their offsets, the feet span heights 0 to 0.1 and the body 0.11 to 0.53,
// so the root's origin is at the chest's underside. The lock reaches z 0.31, past the lid's front
// at 0.27, and so stays visible.
constexpr std::array<ChestPart, 11> CHEST_PARTS = {{
    {{-0.3f, 0.05f, -0.19f}, {0.1f, 0.1f, 0.1f}, DARK_WOOD},  // feet
    {{0.3f, 0.05f, -0.19f}, {0.1f, 0.1f, 0.1f}, DARK_WOOD},
    {{-0.3f, 0.05f, 0.19f}, {0.1f, 0.1f, 0.1f}, DARK_WOOD},
    {{0.3f, 0.05f, 0.19f}, {0.1f, 0.1f, 0.1f}, DARK_WOOD},
    {{0.0f, 0.32f, 0.0f}, {0.8f, 0.42f, 0.5f}, {0.44f, 0.28f, 0.12f}},   // body
    {{0.0f, 0.53f, 0.0f}, {0.82f, 0.05f, 0.52f}, {0.16f, 0.1f, 0.05f}},  // band
    {{0.0f, 0.62f, 0.0f}, {0.84f, 0.14f, 0.54f}, DARK_WOOD},             // lid
    {{0.0f, 0.72f, 0.0f}, {0.6f, 0.1f, 0.4f}, DARK_WOOD},                // lid top
    {{-0.26f, 0.42f, 0.0f}, {0.07f, 0.62f, 0.54f}, BRASS},               // straps
    {{0.26f, 0.42f, 0.0f}, {0.07f, 0.62f, 0.54f}, BRASS},
    {{0.0f, 0.5f, 0.28f}, {0.12f, 0.16f, 0.06f}, BRASS},  // lock
}};

}  // namespace

void spawn_chest(engine::Commands& commands, engine::ResMut<engine::Assets<engine::Mesh>> meshes,
                 engine::ResMut<engine::Assets<engine::StandardMaterial>> materials) {
    const glm::vec3 position = tile_to_world(CHEST_X, CHEST_Z);
    // Only the inner faces of a slightly larger box show: a black rim around each part.
    engine::StandardMaterial outline_material;
    outline_material.base_color = engine::Color::black();
    outline_material.unlit = true;
    // Culling front faces leaves the far sides of the larger box, which lie behind the part; with
    // back faces culled instead, the black box would hide it.
    outline_material.cull_mode = engine::CullMode::Front;
    const auto outline = materials->add(outline_material);

    const engine::Entity root =
        commands
            .spawn(EntityId(EntityId::Chest{}), RenderTarget{position}, GameEntity{},
                   engine::InheritedVisibility{true}, engine::Transform::from_translation(position))
            .id();
    for (const ChestPart& p : CHEST_PARTS) {
        chest::part(commands, root, *meshes, *materials, outline, p.offset, p.size,
                    engine::Color::srgb(p.srgb.r, p.srgb.g, p.srgb.b));
    }
}

namespace chest {

void part(engine::Commands& commands, engine::Entity root, engine::Assets<engine::Mesh>& meshes,
          engine::Assets<engine::StandardMaterial>& materials,
          const engine::Handle<engine::StandardMaterial>& outline, glm::vec3 offset, glm::vec3 size,
          engine::Color color) {
    engine::StandardMaterial material;
    material.base_color = color;
    material.perceptual_roughness = 0.9f;
    commands.entity(root).spawn_child(engine::Mesh3d{meshes.add(engine::make_cuboid(size))},
                                      engine::MeshMaterial3d{materials.add(material)},
                                      engine::Transform::from_translation(offset));
    // Growth scales each axis, so the rim follows the part's size: the body's 0.8 width becomes
    // 0.856, a rim of 0.028 on each side, against 0.0035 for a 0.1 foot.
    commands.entity(root).spawn_child(
        engine::Mesh3d{meshes.add(engine::make_cuboid(size * CHEST_OUTLINE_GROWTH))},
        engine::MeshMaterial3d{outline}, engine::Transform::from_translation(offset));
}

}  // namespace chest

}  // namespace client
