#pragma once

#include <string_view>

#include "engine/app/app.h"
#include "ui/info/info_stage_state.h"
#include "ui/info/info_state.h"
#include "ui/info/model_browser.h"

namespace client {

// Spawns the list column and the detail panel of the shown tab under the (emptied) content node; the
// Models tab lists the model files that contain the lower-cased `filter`.
void build_info_content(engine::Commands& commands, engine::Entity content, const InfoState& state,
                        const InfoStage& stage, const ModelBrowser& browser, std::string_view filter);

// The Models tab's list and detail column.
void build_models_content(engine::EntityCommands& content, const InfoState& state, const InfoStage& stage,
                          const ModelBrowser& browser, std::string_view filter);

}  // namespace client
