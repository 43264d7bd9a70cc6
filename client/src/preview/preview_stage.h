#pragma once
// Offscreen preview stages: a figure, a point light and a camera that draws only into its own image, far
// outside the island. Each stage has its own render layer, so its camera draws nothing of the world or of
// another stage and the world's camera draws nothing of it; no stage camera pays for a shadow pass. The
// character list, the paper doll and the game-info screen each stand one stage; a new preview adds a
// stage here, not another way of building one.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/asset_data/assets.h"
#include "engine/asset_data/color.h"
#include "engine/asset_data/image.h"
#include "engine/ecs/commands.h"
#include "engine/ecs/query.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_layers.h"
#include "engine/scene/scene_spawner.h"
#include "engine/transform/transform.h"
#include "engine/ui/components.h"
#include "equipment/equipment_map.h"
#include "world/actor_components.h"
#include "world/character_components.h"
#include "world/world_assets.h"

namespace client {

// Where a stage stands and the layer it draws on.
struct PreviewStage {
    glm::vec3 origin;     // where the figure stands
    std::uint32_t layer;  // its one render-layer bit; the world keeps the default layer
};

inline constexpr PreviewStage CHAR_PREVIEW_STAGE{{600.0f, 0.0f, -600.0f}, 1u << 1};
inline constexpr PreviewStage PAPERDOLL_STAGE{{-600.0f, 0.0f, -600.0f}, 1u << 2};
inline constexpr PreviewStage INFO_STAGE{{600.0f, 0.0f, 600.0f}, 1u << 3};

// The stage light stands this far from the figure, above and in front of it.
inline constexpr glm::vec3 STAGE_LIGHT_OFFSET{4.0f, 8.0f, 6.0f};
// The colour of the frames the images are shown in.
inline const engine::Color STAGE_BACKGROUND = engine::Color::srgb(0.15f, 0.15f, 0.18f);

// A square image that a stage camera draws into, added to the image assets.
engine::Handle<engine::Image> render_target(engine::Assets<engine::Image>& images, std::uint32_t size);
engine::Handle<engine::Image> render_target(engine::Assets<engine::Image>& images, std::uint32_t width,
                                            std::uint32_t height);

// The stage's point light: white, as bright on the figure as the island's sun, range 80, no shadow.
engine::PointLight stage_light();

// A camera that draws only the stage's layer into `image`, without shadows, before the world's camera.
engine::Camera stage_camera(const PreviewStage& stage, const engine::Handle<engine::Image>& image);

// Puts an entity and everything below it on the stage's layer.
inline engine::RenderLayers stage_layers(const PreviewStage& stage) {
    return engine::RenderLayers{stage.layer};
}

// The light at its place on the stage, carrying the stage's markers.
template <class... Markers>
engine::Entity spawn_stage_light(engine::Commands& commands, const PreviewStage& stage, Markers... markers) {
    return commands
        .spawn(stage_light(), engine::Transform::from_translation(stage.origin + STAGE_LIGHT_OFFSET),
               std::move(markers)...)
        .id();
}

template <class... Markers>
engine::Entity spawn_stage_camera(engine::Commands& commands, const PreviewStage& stage,
                                  const engine::Handle<engine::Image>& image,
                                  const engine::Transform& placement, Markers... markers) {
    return commands.spawn(stage_camera(stage, image), placement, std::move(markers)...).id();
}

// A hero of the class standing idle on the stage in the given equipment, which the gear attachment puts
// on it and the animation animates.
engine::EntityCommands spawn_stage_hero(engine::Commands& commands, const PreviewStage& stage,
                                        const WorldAssets& assets, std::string_view class_name,
                                        const game::EquipmentMap& equipment,
                                        const engine::Transform& placement);

template <class... Markers>
engine::Entity spawn_preview_hero(engine::Commands& commands, const PreviewStage& stage,
                                  const WorldAssets& assets, std::string_view class_name,
                                  const game::EquipmentMap& equipment, const engine::Transform& placement,
                                  Markers... markers) {
    return spawn_stage_hero(commands, stage, assets, class_name, equipment, placement)
        .insert(std::move(markers)...)
        .id();
}

// Points every image node of the two queries (the same nodes) at the stage's image, changing only those
// that show another; with no image the nodes keep what they show.
template <class Marker>
void show_stage_image(const std::optional<engine::Handle<engine::Image>>& image,
                      engine::Query<engine::Entity, const engine::ui::UiImage&, engine::With<Marker>>& shown,
                      engine::Query<engine::ui::UiImage&, engine::With<Marker>>& writable) {
    if (!image) return;
    for (const auto& [e, node] : shown)
        if (node.image != *image) writable.get(e)->image = *image;
}

}  // namespace client
