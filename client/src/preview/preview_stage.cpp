#include "preview/preview_stage.h"

#include "world/life_cycle.h"
#include "world/sync_entities.h"

namespace client {

namespace {

// The renderer's exposure is set for the island's sun; the stage light gives the figure as much light, so
// a stage shown away from the island (the character list, the game info) is lit as the world is.
constexpr float STAGE_LIGHT_LUX = SUN_LUX;
constexpr float LIGHT_LUMENS =
    STAGE_LIGHT_LUX * 4.0f * 3.14159265f *
    (STAGE_LIGHT_OFFSET.x * STAGE_LIGHT_OFFSET.x + STAGE_LIGHT_OFFSET.y * STAGE_LIGHT_OFFSET.y +
     STAGE_LIGHT_OFFSET.z * STAGE_LIGHT_OFFSET.z);
constexpr float LIGHT_RANGE = 80.0f;
// Stages draw before the world's camera, so a screen shows this frame's picture.
constexpr std::int32_t STAGE_CAMERA_ORDER = -1;

}  // namespace

engine::Handle<engine::Image> render_target(engine::Assets<engine::Image>& images, std::uint32_t size) {
    return render_target(images, size, size);
}

engine::Handle<engine::Image> render_target(engine::Assets<engine::Image>& images, std::uint32_t width,
                                            std::uint32_t height) {
    return images.add(engine::make_render_target(width, height));
}

engine::PointLight stage_light() {
    engine::PointLight light;
    light.color = engine::Color::white();
    light.intensity = LIGHT_LUMENS;
    light.range = LIGHT_RANGE;
    light.radius = 0.0f;
    return light;
}

engine::Camera stage_camera(const PreviewStage& stage, const engine::Handle<engine::Image>& image) {
    engine::Camera camera;
    camera.target = image;
    camera.clear_color = STAGE_BACKGROUND;
    camera.order = STAGE_CAMERA_ORDER;
    camera.layers = stage.layer;
    camera.shadows = false;
    return camera;
}

engine::EntityCommands spawn_stage_hero(engine::Commands& commands, const PreviewStage& stage,
                                        const WorldAssets& assets, std::string_view class_name,
                                        const game::EquipmentMap& equipment,
                                        const engine::Transform& placement) {
    const HeroAssets hero = assets.hero_for(class_name);
    return commands.spawn(engine::SceneRoot{hero.scene}, placement, stage_layers(stage), hero_clips(hero),
                          AnimCtl{}, Moving{}, GearAttach{}, PreviewEquipment{equipment});
}

}  // namespace client
