/*
 * Places the selected entry's figure and the camera on the info stage. refresh_stage swaps the
 * figure when the shown content changes, while model_figure_transform and model_orbit_camera
 * compute the poses that are also applied between swaps. All positions are offset by
 * INFO_STAGE_ORIGIN, so figure and camera have to use the same origin to stay in view.
 */
#include "ui/info/info_stage.h"

#include <cmath>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "engine/scene/scene_spawner.h"
#include "preview/preview_stage.h"
#include "proto/overloaded.h"

namespace client {

namespace {

// Mobs and heroes are seen from just above head height, buildings from farther up and back.
constexpr glm::vec3 FIGURE_EYE{0.0f, 1.8f, 3.4f};
constexpr glm::vec3 FIGURE_TARGET{0.0f, 0.85f, 0.0f};
constexpr glm::vec3 BUILDING_EYE{0.0f, 6.0f, 12.0f};
constexpr glm::vec3 BUILDING_TARGET{0.0f, 0.6f, 0.0f};
constexpr float ORBIT_TARGET_HEIGHT = 0.9f;
constexpr float ORBIT_RISE_PER_DISTANCE = 0.25f;

engine::Transform looking(const glm::vec3& eye, const glm::vec3& target) {
    engine::Transform t = engine::Transform::from_translation(eye);
    t.look_at(target);
    return t;
}

engine::Handle<engine::Scene> building_scene(const WorldAssets& assets, game::HouseKind kind) {
    switch (kind) {
        case game::HouseKind::Chapel:
            return assets.chapel_scene;
        case game::HouseKind::Tavern:
            return assets.tavern_scene;
        // Plain houses leave the switch and share the small house scene with any other value.
        case game::HouseKind::House:
            break;
    }
    return assets.house_small_scene;
}

}  // namespace

// The rightmost factor acts first, so a vector turns about z, then y, then x, all fixed axes and
// in radians. With a quarter turn about both x and z, (1, 0, 0) goes to (0, 1, 0) and then to (0,
// 0, 1).
glm::quat euler_xyz(const glm::vec3& r) {
    return glm::angleAxis(r.x, glm::vec3(1, 0, 0)) * glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

engine::Transform model_figure_transform(const ModelBrowser& browser) {
    engine::Transform t = engine::Transform::from_translation(INFO_STAGE_ORIGIN + browser.t);
    t.rotation = euler_xyz(browser.r);
    t.scale = glm::vec3(browser.s);
    return t;
}

engine::Transform model_orbit_camera(const ModelBrowser& browser) {
    const float d = browser.view_dist;
    const float a = browser.view_yaw;
    const glm::vec3 target =
        INFO_STAGE_ORIGIN + glm::vec3(browser.view_pan.x, ORBIT_TARGET_HEIGHT + browser.view_pan.y, 0.0f);
    // Panning moves the eye and the target together, so the viewing angle stays the same. At
    // distance 4 and yaw 0 the eye is 4 along z and 1 above the target; a quarter turn puts it 4
    // along x at the same height.
    const glm::vec3 eye = target + glm::vec3(d * std::sin(a), ORBIT_RISE_PER_DISTANCE * d, d * std::cos(a));
    return looking(eye, target);
}

engine::Transform pick_camera(const std::optional<InfoPick>& pick, const ModelBrowser& browser) {
    if (pick && std::holds_alternative<InfoPick::Model>(pick->value)) return model_orbit_camera(browser);
    if (pick && std::holds_alternative<InfoPick::Building>(pick->value))
        return looking(INFO_STAGE_ORIGIN + BUILDING_EYE, INFO_STAGE_ORIGIN + BUILDING_TARGET);
    return looking(INFO_STAGE_ORIGIN + FIGURE_EYE, INFO_STAGE_ORIGIN + FIGURE_TARGET);
}

void refresh_stage(engine::Commands& commands, InfoStage& stage, const WorldAssets& assets,
                   engine::AssetServer& server, const ModelBrowser& browser, const std::optional<InfoPick>& pick) {
    // The exchange empties stage.model before the early returns below, so no despawned entity
    // stays recorded when nothing new is spawned.
    if (const std::optional<engine::Entity> old = std::exchange(stage.model, std::nullopt))
        commands.entity(*old).despawn();
    if (!pick) return;

    engine::Handle<engine::Scene> scene;
    engine::Transform placement = engine::Transform::from_translation(INFO_STAGE_ORIGIN);
    std::optional<std::string> hero;
    // The visitor fills in either a scene or a hero name and returns false if there is nothing to
    // show, as for a model index past the end of the list.
    const bool shown = std::visit(
        game::Overloaded{
            [&](const InfoPick::Model& m) {
                if (m.index >= browser.entries.size()) return false;
                scene = server.load<engine::Scene>(fmt::format("models/{}#Scene0", browser.entries[m.index].path));
                // Models start with the transform set in the browser; the other kinds stand
                // unrotated at the origin until update_info applies the turn.
                placement = model_figure_transform(browser);
                return true;
            },
            [&](const InfoPick::Mob& m) {
                scene = assets.mob_scene_for(m.kind);
                return true;
            },
            [&](const InfoPick::Class& c) {
                hero = c.name;
                return true;
            },
            [&](const InfoPick::Building& b) {
                scene = building_scene(assets, b.kind);
                return true;
            },
        },
        pick->value);
    if (!shown) return;

    // A hero stands idle, as on the other stages; the rest are shown as they are.
    stage.model = hero ? spawn_preview_hero(commands, INFO_STAGE, assets, *hero, {}, placement, InfoStageEntity{})
                       : commands.spawn(InfoStageEntity{}, engine::SceneRoot{scene}, placement, stage_layers(INFO_STAGE))
                             .id();
    // Different kinds of entry need different viewpoints, so the camera is placed anew with each
    // figure.
    if (stage.camera) commands.entity(*stage.camera).insert(pick_camera(pick, browser));
}

}  // namespace client
