/*
 * Builds the static scene when a stay in the world begins and undoes the stay when it ends. The
 * two halves meet in the GameEntity tag, by which teardown finds what to despawn, and in the paved
 * tiles: setup spawns every chunk unpaved, and teardown empties PavedTiles to match.
 */
#include "world/life_cycle.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/light.h"
#include "engine/transform/transform.h"
#include "proto/client_message.h"
#include "world/terrain.h"
#include "world/water.h"
#include "world/world_assets.h"

namespace client {

namespace {

void spawn_sun(engine::Commands& commands) {
    engine::DirectionalLight sun;
    sun.color = engine::Color::white();
    sun.illuminance = SUN_LUX;
    sun.shadows_enabled = true;
    sun.shadow_depth_bias = 0.02f;
    sun.shadow_normal_bias = 1.8f;
    // The right-hand factor acts first: the light is tilted 0.9 rad about x, then turned 0.6 rad
    // about the vertical axis.
    const glm::quat rotation =
        glm::angleAxis(-0.6f, glm::vec3(0, 1, 0)) * glm::angleAxis(-0.9f, glm::vec3(1, 0, 0));
    commands.spawn(GameEntity{}, sun, engine::CascadeShadowConfig{0.1f, 90.0f},
                   engine::Transform::from_rotation(rotation));
}

}  // namespace

void setup_game(engine::Commands& commands, engine::ResMut<engine::Assets<engine::Mesh>> meshes,
                engine::Res<WorldAssets> assets) {
    spawn_sun(commands);
    // A resource rather than an entity, so the despawning in teardown_game does not reach it; the
    // next setup writes it anew.
    commands.insert_resource(
        engine::AmbientLight{engine::Color::srgb(0.85f, 0.85f, 0.9f), AMBIENT_BRIGHTNESS});
    const TileSet nothing_paved;
    for (int32_t chunk_z = 0; chunk_z < CHUNK_ROWS; ++chunk_z) {
        for (int32_t chunk_x = 0; chunk_x < CHUNK_COLUMNS; ++chunk_x)
            spawn_terrain_chunk(commands, *meshes, *assets, chunk_x, chunk_z, nothing_paved);
    }
    spawn_water(commands, *meshes, *assets);
}

void teardown_game(engine::Commands& commands, engine::Query<engine::Entity, engine::With<GameEntity>> stay,
                   engine::ResMut<CameraZoom> zoom, engine::ResMut<MoveInput> move,
                   engine::ResMut<PavedTiles> paved, engine::ResMut<PlacingDeed> placing,
                   engine::ResMut<WorldLabels> labels, engine::ResMut<SelectedHouse> selected_house,
                   engine::ResMut<AdminState> admin, engine::ResMut<TextFocus> text_focus,
                   engine::ResMut<NetClient> net) {
    for (const engine::Entity e : stay) commands.entity(e).despawn();
    *zoom = CameraZoom{};
    // Must come before MoveInput is reset, since the remembered direction is the only sign here
    // that the character is still walking.
    if (move.get().direction != glm::vec2(0.0f)) net->send(game::ClientMessage::Move{game::Vec2{0.0f, 0.0f}});
    *move = MoveInput{};
    // The next stay's chunks start unpaved. Tiles left in the set would make rebake_house_paths
    // find no difference for the same houses and leave their plots undrawn.
    paved->tiles.clear();
    *placing = PlacingDeed{};
    labels->labels.clear();
    *selected_house = SelectedHouse{};
    admin->built = ADMIN_NOTHING_BUILT;
    *text_focus = TextFocus{};
}

}  // namespace client
