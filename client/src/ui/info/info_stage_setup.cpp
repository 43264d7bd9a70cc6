/*
 * Builds the offscreen stage in one pass: light, image, camera, then figure. The stored image
 * doubles as the built flag, so a later call returns at once while it is set.
 */
#include <variant>

#include "preview/preview_stage.h"
#include "ui/info/info_stage.h"

namespace client {

namespace {

// The first camera of a visit that opens on a model starts here and joins the orbit at once.
engine::Transform first_model_camera() {
    engine::Transform t = engine::Transform::from_translation(INFO_STAGE_ORIGIN + glm::vec3(0.0f, 2.0f, 4.0f));
    t.look_at(INFO_STAGE_ORIGIN + glm::vec3(0.0f, 0.8f, 0.0f));
    return t;
}

}  // namespace

void ensure_info_stage(engine::Commands& commands, engine::Res<InfoState> state,
                       std::optional<engine::Res<WorldAssets>> assets, engine::ResMut<engine::AssetServer> server,
                       engine::Res<ModelBrowser> browser, engine::ResMut<InfoStage> stage,
                       engine::ResMut<engine::Assets<engine::Image>> images) {
    // Without the world's assets nothing is spawned or stored, so the next call simply tries
    // again.
    if (stage.get().image || !assets) return;
    spawn_stage_light(commands, INFO_STAGE, InfoStageEntity{});
    const engine::Handle<engine::Image> image = render_target(*images, INFO_STAGE_SIZE);
    const bool model = state->selected && std::holds_alternative<InfoPick::Model>(state->selected->value);
    const engine::Transform placement = model ? first_model_camera() : pick_camera(state->selected, *browser);
    stage->camera = spawn_stage_camera(commands, INFO_STAGE, image, placement, InfoStageEntity{});
    stage->image = image;
    // Runs last because it reframes the camera stored just above; a model index beyond the list
    // leaves that camera at its first placement.
    refresh_stage(commands, *stage, **assets, *server, *browser, state->selected);
}

}  // namespace client
