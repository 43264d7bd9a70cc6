#pragma once
// One stay in the world: entering Game builds the static scene, leaving it removes everything of the stay
// and resets the per-stay resources.
#include "engine/asset_data/assets.h"
#include "engine/asset_data/mesh.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "net/net_client.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/world_labels.h"
#include "ui/tools/admin_state.h"
#include "ui/widgets/text_focus.h"
#include "world/camera_zoom.h"
#include "world/game_entity.h"
#include "world/house_paths.h"
#include "world/move_input.h"
#include "world/placing_deed.h"

namespace client {

struct WorldAssets;

inline constexpr float SUN_LUX = 12000.0f;
inline constexpr float AMBIENT_BRIGHTNESS = 320.0f;

// The sun, the ambient light, every terrain chunk (nothing paved yet), the water surface and the sea floor.
void setup_game(engine::Commands& commands, engine::ResMut<engine::Assets<engine::Mesh>> meshes,
                engine::Res<WorldAssets> assets);

// Leaving while walking first tells the server to stop: the world's input no longer runs to do it.
void teardown_game(engine::Commands& commands, engine::Query<engine::Entity, engine::With<GameEntity>> stay,
                   engine::ResMut<CameraZoom> zoom, engine::ResMut<MoveInput> move,
                   engine::ResMut<PavedTiles> paved, engine::ResMut<PlacingDeed> placing,
                   engine::ResMut<WorldLabels> labels, engine::ResMut<SelectedHouse> selected_house,
                   engine::ResMut<AdminState> admin, engine::ResMut<TextFocus> text_focus,
                   engine::ResMut<NetClient> net);

}  // namespace client
