#include "ui/hud/paperdoll.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/scene_spawner.h"
#include "world/actor_components.h"
#include "world/character_components.h"
#include "world/game_entity.h"
#include "world/sync_entities.h"

namespace client {

using engine::ui::Interaction;

namespace {

// The hero's chest, above its feet; the look-at point before the view's height shift.
constexpr float CHEST_HEIGHT = 0.95f;
// How much the camera rises per unit of orbit radius, so a farther view looks down a little more.
constexpr float RISE_PER_DISTANCE = 0.22f;

void despawn_if(engine::Commands& commands, std::optional<engine::Entity>& entity) {
    if (const std::optional<engine::Entity> e = std::exchange(entity, std::nullopt))
        commands.entity(*e).despawn();
}

// The view fields the pointer moves, worked on apart from the rest of the stage.
struct OrbitView {
    bool dragging;
    glm::vec2 drag_from;
    bool lifting;
    glm::vec2 lift_from;
    float yaw;
    float distance;
    float height;
    bool operator==(const OrbitView&) const = default;
};

OrbitView view_of(const PaperdollStage& s) {
    return {s.dragging, s.drag_from, s.lifting, s.lift_from, s.yaw, s.distance, s.height};
}

float clamp_height(float height) {
    return std::clamp(height, PAPERDOLL_MIN_HEIGHT, PAPERDOLL_MAX_HEIGHT);
}

}  // namespace

engine::Transform paperdoll_camera_transform(const PaperdollStage& stage) {
    const float h = stage.height + CHEST_HEIGHT;
    const float d = stage.distance;
    engine::Transform t =
        engine::Transform::from_xyz(PAPERDOLL_ORIGIN.x + std::sin(stage.yaw) * d, h + RISE_PER_DISTANCE * d,
                                    PAPERDOLL_ORIGIN.z + std::cos(stage.yaw) * d);
    t.look_at({PAPERDOLL_ORIGIN.x, h, PAPERDOLL_ORIGIN.z});
    return t;
}

void paperdoll_stage_system(engine::Commands& commands, engine::Res<HudFlags> hud,
                            std::optional<engine::Res<WorldAssets>> assets, engine::Res<Session> session,
                            engine::Res<PlayerData> player, engine::Res<WorldState> world,
                            engine::ResMut<PaperdollStage> stage,
                            engine::ResMut<engine::Assets<engine::Image>> images,
                            engine::Query<const engine::Transform&, engine::With<PaperdollEntity>> placed,
                            engine::Query<engine::Transform&, engine::With<PaperdollEntity>> movable) {
    // 1. The window closed: the stage goes, the view stays.
    if (!hud->player_open) {
        if (stage.get().image) {
            despawn_if(commands, stage->camera);
            despawn_if(commands, stage->hero);
            despawn_if(commands, stage->light);
            stage->image.reset();
            stage->equipment.reset();
        }
        return;
    }
    // 2. Nothing to show before the models are catalogued.
    if (!assets) return;

    // 3. Light, render image and camera.
    if (!stage.get().image) {
        stage->light = spawn_stage_light(commands, PAPERDOLL_STAGE, PaperdollEntity{}, GameEntity{});
        const engine::Handle<engine::Image> image = render_target(*images, PAPERDOLL_WIDTH, PAPERDOLL_HEIGHT);
        stage->image = image;
        stage->camera =
            spawn_stage_camera(commands, PAPERDOLL_STAGE, image, paperdoll_camera_transform(stage.get()),
                               PaperdollEntity{}, GameEntity{});
    }

    // 4. and 5. A hero of the local character's class.
    const auto me = world->snapshot.characters.find(session->char_key());
    const std::string wanted = me != world->snapshot.characters.end() ? me->second.class_ : "Warrior";
    if (!stage.get().hero || stage.get().class_ != wanted) {
        despawn_if(commands, stage->hero);
        stage->hero = spawn_preview_hero(commands, PAPERDOLL_STAGE, **assets, wanted, player->equipment,
                                         engine::Transform::from_translation(PAPERDOLL_ORIGIN),
                                         PaperdollEntity{}, GameEntity{});
        stage->class_ = wanted;
        stage->equipment = player->equipment;
    }

    // 6. The camera follows the view.
    if (stage.get().camera) {
        const engine::Transform want = paperdoll_camera_transform(stage.get());
        const engine::Transform* now = placed.get(*stage.get().camera);
        if (now && (now->translation != want.translation || now->rotation != want.rotation))
            *movable.get(*stage.get().camera) = want;
    }
}

void paperdoll_equip_system(engine::Res<PlayerData> player, engine::ResMut<PaperdollStage> stage,
                            engine::Query<PreviewEquipment&> heroes) {
    if (!stage.get().hero || stage.get().equipment == player->equipment) return;
    // A hero spawned this frame has no components yet: tried again next frame.
    PreviewEquipment* worn = heroes.get(*stage.get().hero);
    if (!worn) return;
    worn->equipment = player->equipment;
    stage->equipment = player->equipment;
}

void paperdoll_image_system(
    engine::Res<PaperdollStage> stage,
    engine::Query<engine::Entity, const engine::ui::UiImage&, engine::With<PaperdollImage>> shown,
    engine::Query<engine::ui::UiImage&, engine::With<PaperdollImage>> writable) {
    show_stage_image(stage->image, shown, writable);
}

void paperdoll_drag_system(engine::Res<engine::CursorState> cursor,
                           engine::Res<engine::ButtonInput<engine::MouseButton>> mouse,
                           engine::MessageReader<engine::MouseWheel> wheel,
                           engine::Query<const Interaction&, engine::With<PaperdollImage>> images,
                           engine::ResMut<PaperdollStage> stage) {
    const std::optional<glm::vec2> at = cursor->inside ? cursor->logical : std::nullopt;
    bool over = false, pressed = false;
    for (const Interaction state : images) {
        over |= state == Interaction::Hovered || state == Interaction::Pressed;
        pressed |= state == Interaction::Pressed;
    }
    const OrbitView before = view_of(stage.get());
    OrbitView view = before;

    // Left: turn and raise, from a press on the image until the button is up.
    if (mouse->pressed(engine::MouseButton::Left) && (pressed || view.dragging)) {
        if (view.dragging && at) {
            view.yaw += (at->x - view.drag_from.x) * PAPERDOLL_YAW_PER_PIXEL;
            view.height = clamp_height(view.height + (at->y - view.drag_from.y) * PAPERDOLL_HEIGHT_PER_PIXEL);
        }
        view.dragging = at.has_value();
        if (at) view.drag_from = *at;
    } else {
        view.dragging = false;
    }

    // Right: raise, from the pointer over the image (the pointer state follows the left button only, so
    // hovered counts as well as pressed) until the button is up.
    if (mouse->pressed(engine::MouseButton::Right) && (over || view.lifting)) {
        if (view.lifting && at)
            view.height = clamp_height(view.height + (at->y - view.lift_from.y) * PAPERDOLL_HEIGHT_PER_PIXEL);
        view.lifting = at.has_value();
        if (at) view.lift_from = *at;
    } else {
        view.lifting = false;
    }

    // The wheel zooms over the image; elsewhere its turns are read and dropped.
    for (const engine::MouseWheel& turn : wheel.read()) {
        if (over)
            view.distance = std::clamp(view.distance + turn.y * PAPERDOLL_DISTANCE_PER_NOTCH,
                                       PAPERDOLL_MIN_DISTANCE, PAPERDOLL_MAX_DISTANCE);
    }

    if (view == before) return;
    PaperdollStage& out = *stage;
    out.dragging = view.dragging;
    out.drag_from = view.drag_from;
    out.lifting = view.lifting;
    out.lift_from = view.lift_from;
    out.yaw = view.yaw;
    out.distance = view.distance;
    out.height = view.height;
}

}  // namespace client
