#pragma once

#include <optional>

#include "engine/asset_data/handle.h"
#include "engine/asset_data/image.h"
#include "engine/ecs/entity.h"

namespace client {

// The game-info screen's offscreen stage; up exactly while `image` is set.
struct InfoStage {
    std::optional<engine::Handle<engine::Image>> image;
    std::optional<engine::Entity> camera;
    std::optional<engine::Entity> model;  // the figure shown
};

// Marks the stage's light, camera and figure.
struct InfoStageEntity {};

}  // namespace client
