#pragma once
// The character list's preview: the highlighted character's hero, in its class and equipment, turning
// slowly on its stage; the screen's image node shows the stage's render. The stage stands while the
// screen is shown.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/asset_data/assets.h"
#include "engine/asset_data/image.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "engine/ui/components.h"
#include "state/session.h"
#include "ui/screens/characters.h"
#include "world/world_assets.h"

namespace client {

inline constexpr std::uint32_t CHAR_PREVIEW_SIZE = 280;
inline constexpr float CHAR_PREVIEW_TURN_PER_SECOND = 0.5f;  // radians

// The stage and the hero on it. The stage stands exactly while `image` is set; `built` says the hero has
// been settled for the highlight and list revision below.
struct CharPreviewStage {
    bool built = false;
    std::size_t shown_selected = 0;
    std::uint64_t shown_rev = 0;
    std::optional<engine::Handle<engine::Image>> image;
    std::optional<engine::Entity> model;
    float yaw = 0.0f;  // the hero's turn, never wrapped
};

// On every entity of the stage: light, camera and hero.
struct CharPreviewEntity {};
// On the hero.
struct CharPreviewModel {};

// The stage camera's place: in front of the hero, looking at its chest.
engine::Transform char_preview_camera_transform();

// Every frame on the screen: builds light, image and camera once.
void ensure_char_stage(engine::Commands& commands, engine::ResMut<CharPreviewStage> stage,
                       engine::ResMut<engine::Assets<engine::Image>> images);

// Every frame on the screen: the image node shows the stage; the hero follows the highlight and the list
// (none without a highlight; waiting for the assets) and turns.
void update_char_preview(
    engine::Commands& commands, engine::ResMut<CharPreviewStage> stage, engine::Res<Session> session,
    std::optional<engine::Res<WorldAssets>> assets, engine::Res<engine::Time> time,
    engine::Query<engine::Entity, const engine::ui::UiImage&, engine::With<CharPreviewImage>> shown,
    engine::Query<engine::ui::UiImage&, engine::With<CharPreviewImage>> writable,
    engine::Query<engine::Transform&, engine::With<CharPreviewModel>> heroes);

// On leaving the screen: the stage goes and the next visit starts afresh.
void cleanup_char_preview(engine::Commands& commands, engine::ResMut<CharPreviewStage> stage,
                          engine::Query<engine::Entity, engine::With<CharPreviewEntity>> entities);

}  // namespace client
