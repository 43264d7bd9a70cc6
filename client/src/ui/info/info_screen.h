#pragma once
// The game-info screen: tabs of mobs, classes, buildings and model files, each a list beside the detail of
// the selected entry with its figure turning on the info stage. It needs no server and is left by "Back".

#include <optional>

#include "engine/app/app.h"
#include "engine/assets/asset_server.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "engine/ui/components.h"
#include "state/app_state.h"
#include "ui/info/info_components.h"
#include "ui/info/info_stage_state.h"
#include "ui/info/info_state.h"
#include "ui/info/model_browser.h"
#include "ui/widgets/menu_action.h"
#include "ui/widgets/text_field.h"
#include "world/world_assets.h"

namespace client {

inline constexpr float INFO_TURN_SPEED = 0.5f;  // radians per second

// What the Models tab's stage and the other tabs' turn do to the figure and the camera this frame.
struct StagePose {
    std::optional<engine::Transform> model;   // the figure's whole transform (Models tab)
    std::optional<glm::quat> model_rotation;  // the figure's turn (other tabs)
    std::optional<engine::Transform> camera;  // the orbit (Models tab)
};
StagePose stage_pose(const InfoState& state, const ModelBrowser& browser);

// The entry a tab shows when nothing is selected: its first one, or the first model when there is one.
std::optional<InfoPick> default_pick(uint8_t tab, const ModelBrowser& browser);

// On entering the screen: the model list is scanned afresh and the screen's shell is built.
void setup_info(engine::Commands& commands, engine::ResMut<ModelBrowser> browser);

template <class Role>
using InfoPressQuery =
    engine::Query<const engine::ui::Interaction&, const Role&, engine::Changed<engine::ui::Interaction>>;

// Every frame: "Back", the tab, entry and turn buttons, the turning, the stage's figure and camera, and a
// rebuild of the content whenever the tab, the entry, the stage's readiness or the filter changed.
void update_info(engine::Commands& commands, MenuActionQuery menu, InfoPressQuery<InfoTabButton> tab_presses,
                 InfoPressQuery<InfoEntryButton> entry_presses, InfoPressQuery<InfoRotateButton> turn_presses,
                 engine::Query<const InfoTabButton&, engine::ui::BackgroundColor&> tabs,
                 engine::Query<engine::Entity, const engine::ui::Node&, engine::With<ModelFilterRow>> filter_rows,
                 engine::Query<engine::ui::Node&, engine::With<ModelFilterRow>> filter_rows_mut,
                 engine::Query<const TextField&, engine::With<ModelFilter>> filters,
                 engine::Query<engine::Entity, engine::With<InfoContent>> contents,
                 engine::Query<engine::Transform&, engine::With<InfoStageEntity>> stage_transforms,
                 engine::ResMut<InfoState> state, engine::ResMut<InfoStage> stage,
                 engine::ResMut<ModelBrowser> browser, std::optional<engine::Res<WorldAssets>> assets,
                 engine::ResMut<engine::AssetServer> server, engine::Res<engine::Time> time,
                 engine::ResMut<engine::NextState<AppState>> next);

// On leaving the screen: the stage goes, the content is marked unbuilt and the model view is reset; the
// tab, the entry and the turn stay for the next visit.
void cleanup_info(engine::Commands& commands, engine::Query<engine::Entity, engine::With<InfoStageEntity>> staged,
                  engine::ResMut<InfoStage> stage, engine::ResMut<InfoState> state,
                  engine::ResMut<ModelBrowser> browser);

}  // namespace client
