#pragma once
// The game-info screen's stage: the selected mob, class hero, building or model file standing far outside
// the island, lit by one light and filmed into a square image that the content shows.

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/app/app.h"
#include "engine/asset_data/image.h"
#include "engine/assets/asset_server.h"
#include "engine/transform/transform.h"
#include "preview/preview_stage.h"
#include "ui/info/info_pick.h"
#include "ui/info/info_stage_state.h"
#include "ui/info/info_state.h"
#include "ui/info/model_browser.h"
#include "world/world_assets.h"

namespace client {

inline constexpr glm::vec3 INFO_STAGE_ORIGIN = INFO_STAGE.origin;
inline constexpr uint32_t INFO_STAGE_SIZE = 300;

// The rotation of Euler angles applied about x, then y, then z (x outermost).
glm::quat euler_xyz(const glm::vec3& r);

// The shown model's transform from the browser: its offset from the stage point, rotation and scale.
engine::Transform model_figure_transform(const ModelBrowser& browser);

// The camera orbiting the model: the browser's yaw, distance and pan.
engine::Transform model_orbit_camera(const ModelBrowser& browser);

// The camera's framing of a pick: the orbit for a model, a near view for a mob or hero (and no pick), a
// far one for a building.
engine::Transform pick_camera(const std::optional<InfoPick>& pick, const ModelBrowser& browser);

// Replaces the figure with the pick's and frames the camera for it; a model index beyond the list leaves
// the stage empty and the camera where it was.
void refresh_stage(engine::Commands& commands, InfoStage& stage, const WorldAssets& assets,
                   engine::AssetServer& server, const ModelBrowser& browser, const std::optional<InfoPick>& pick);

// Every frame until the stage stands, once the world's assets are catalogued: the light, the image and
// the camera, then the figure of the selected entry.
void ensure_info_stage(engine::Commands& commands, engine::Res<InfoState> state,
                       std::optional<engine::Res<WorldAssets>> assets, engine::ResMut<engine::AssetServer> server,
                       engine::Res<ModelBrowser> browser, engine::ResMut<InfoStage> stage,
                       engine::ResMut<engine::Assets<engine::Image>> images);

}  // namespace client
