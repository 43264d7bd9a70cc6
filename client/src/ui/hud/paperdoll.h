#pragma once
// The paper doll: the local character as a small 3D model wearing its gear, on an offscreen stage far
// outside the island (at x = -600, z = -600) that stands only while the Player window is open and renders
// into the window's image node. The player turns it and raises the view with a left drag, raises the
// view with a right drag and zooms with the wheel over the image.

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/app/app.h"
#include "engine/asset_data/image.h"
#include "engine/assets/asset_server.h"
#include "engine/input/button_input.h"
#include "engine/input/input_events.h"
#include "engine/transform/transform.h"
#include "engine/ui/components.h"
#include "equipment/equipment_map.h"
#include "preview/preview_stage.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/player_window.h"
#include "world/character_components.h"
#include "world/world_assets.h"

namespace client {

// Where the hero stands; the stage's light and camera are placed from here.
inline constexpr glm::vec3 PAPERDOLL_ORIGIN = PAPERDOLL_STAGE.origin;
inline constexpr uint32_t PAPERDOLL_WIDTH = 240;
inline constexpr uint32_t PAPERDOLL_HEIGHT = 320;

// The orbit's limits and how fast the pointer moves it.
inline constexpr float PAPERDOLL_MIN_DISTANCE = 1.8f;
inline constexpr float PAPERDOLL_MAX_DISTANCE = 6.0f;
inline constexpr float PAPERDOLL_MIN_HEIGHT = -0.6f;
inline constexpr float PAPERDOLL_MAX_HEIGHT = 0.8f;
inline constexpr float PAPERDOLL_YAW_PER_PIXEL = 0.02f;
inline constexpr float PAPERDOLL_HEIGHT_PER_PIXEL = -0.005f;
inline constexpr float PAPERDOLL_DISTANCE_PER_NOTCH = -0.2f;

// The stage and the view of it; one per run, never reset by leaving the world, so the view opens as it
// was left. The stage is up exactly while `image` is set.
struct PaperdollStage {
    std::string class_;  // the class the hero was built for
    std::optional<engine::Handle<engine::Image>> image;
    std::optional<engine::Entity> camera;
    std::optional<engine::Entity> hero;
    std::optional<engine::Entity> light;
    std::optional<game::EquipmentMap> equipment;  // what the hero was last dressed in
    bool dragging = false;                        // a left-button drag
    glm::vec2 drag_from{0.0f};
    bool lifting = false;  // a right-button drag
    glm::vec2 lift_from{0.0f};
    float yaw = 3.14159274f;
    float distance = 3.6f;
    float height = 0.0f;
};

// Marks the stage's camera, light and hero.
struct PaperdollEntity {};

// The stage camera's placement for the view: orbiting the hero at `distance`, raised with the distance,
// looking at the hero's chest shifted by `height`.
engine::Transform paperdoll_camera_transform(const PaperdollStage& stage);

// Every frame: with the Player window open and the assets in, the stage stands (light, render image,
// camera) with a hero of the local character's class ("Warrior" before the snapshot names one), rebuilt
// when the class changes, and the camera follows the view; with the window closed the stage goes, the
// view stays.
void paperdoll_stage_system(engine::Commands& commands, engine::Res<HudFlags> hud,
                            std::optional<engine::Res<WorldAssets>> assets, engine::Res<Session> session,
                            engine::Res<PlayerData> player, engine::Res<WorldState> world,
                            engine::ResMut<PaperdollStage> stage,
                            engine::ResMut<engine::Assets<engine::Image>> images,
                            engine::Query<const engine::Transform&, engine::With<PaperdollEntity>> placed,
                            engine::Query<engine::Transform&, engine::With<PaperdollEntity>> movable);

// Every frame: the hero is dressed again only when the player's equipment differs from what it wears.
void paperdoll_equip_system(engine::Res<PlayerData> player, engine::ResMut<PaperdollStage> stage,
                            engine::Query<PreviewEquipment&> heroes);

// Every frame while the stage stands: the Player window's image node shows the stage's render.
void paperdoll_image_system(
    engine::Res<PaperdollStage> stage,
    engine::Query<engine::Entity, const engine::ui::UiImage&, engine::With<PaperdollImage>> shown,
    engine::Query<engine::ui::UiImage&, engine::With<PaperdollImage>> writable);

// Every frame: a left drag that starts on the image turns the view and raises or lowers it; a right
// drag that starts with the pointer over the image raises or lowers it; the wheel over the image zooms.
// A drag goes on while its button is held, wherever the pointer goes.
void paperdoll_drag_system(engine::Res<engine::CursorState> cursor,
                           engine::Res<engine::ButtonInput<engine::MouseButton>> mouse,
                           engine::MessageReader<engine::MouseWheel> wheel,
                           engine::Query<const engine::ui::Interaction&, engine::With<PaperdollImage>> images,
                           engine::ResMut<PaperdollStage> stage);

}  // namespace client
