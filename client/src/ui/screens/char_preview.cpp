/*
 * Shows the highlighted character's hero on a small 3D stage that is rendered to an image.
 * ensure_char_stage sets up light, target and camera, update_char_preview then swaps and turns the
 * hero, and cleanup_char_preview clears it all away. They share CharPreviewStage, which remembers
 * what stands and which highlight and list revision the hero was made for.
 */
#include "ui/screens/char_preview.h"

#include <glm/gtc/quaternion.hpp>

#include "preview/preview_stage.h"

namespace client {

namespace {

constexpr glm::vec3 CAMERA_OFFSET{0.0f, 1.8f, 3.4f};
constexpr glm::vec3 LOOK_AT_OFFSET{0.0f, 0.85f, 0.0f};

glm::quat turn(float yaw) {
    return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

engine::Transform char_preview_camera_transform() {
    // Both offsets start from the stage's origin, so moving the stage keeps the framing. The
    // camera stands 0.95 above its target and 3.4 away, looking down by about 16 degrees.
    engine::Transform t = engine::Transform::from_translation(CHAR_PREVIEW_STAGE.origin + CAMERA_OFFSET);
    t.look_at(CHAR_PREVIEW_STAGE.origin + LOOK_AT_OFFSET);
    return t;
}

void ensure_char_stage(engine::Commands& commands, engine::ResMut<CharPreviewStage> stage,
                       engine::ResMut<engine::Assets<engine::Image>> images) {
    // `image` is set last below and serves as the mark that the stage stands; without this check
    // every frame would add a light and a camera.
    if (stage.get().image) return;
    spawn_stage_light(commands, CHAR_PREVIEW_STAGE, CharPreviewEntity{});
    const engine::Handle<engine::Image> image = render_target(*images, CHAR_PREVIEW_SIZE);
    spawn_stage_camera(commands, CHAR_PREVIEW_STAGE, image, char_preview_camera_transform(),
                       CharPreviewEntity{});
    stage->image = image;
}

void update_char_preview(
    engine::Commands& commands, engine::ResMut<CharPreviewStage> stage, engine::Res<Session> session,
    std::optional<engine::Res<WorldAssets>> assets, engine::Res<engine::Time> time,
    engine::Query<engine::Entity, const engine::ui::UiImage&, engine::With<CharPreviewImage>> shown,
    engine::Query<engine::ui::UiImage&, engine::With<CharPreviewImage>> writable,
    engine::Query<engine::Transform&, engine::With<CharPreviewModel>> heroes) {
    show_stage_image(stage.get().image, shown, writable);

    // The hero, replaced for every new highlight and every new list.
    const Session& s = session.get();
    const CharPreviewStage& now = stage.get();
    // The index alone is not enough, since a new list can hold another character, or other
    // equipment, at the same place. `built` covers the first pass, when the remembered values are
    // only defaults.
    if (!now.built || s.selected != now.shown_selected || s.characters_rev != now.shown_rev) {
        const bool highlighted = s.selected < s.characters.size();
        // Clearing the stage needs no assets, but a hero does. Until they are there nothing is
        // recorded, so the test above stays true and the swap is tried again next frame.
        if (!highlighted || assets) {
            CharPreviewStage& out = *stage;
            out.built = true;
            out.shown_selected = s.selected;
            out.shown_rev = s.characters_rev;
            if (out.model) commands.entity(*out.model).despawn();
            out.model.reset();
            if (highlighted) {
                const game::CharacterSummary& character = s.characters[s.selected];
                engine::Transform placement = engine::Transform::from_translation(CHAR_PREVIEW_STAGE.origin);
                // A new hero takes over the current yaw, so changing the highlight does not snap
                // the view back to the front.
                placement.rotation = turn(out.yaw);
                out.model = spawn_preview_hero(commands, CHAR_PREVIEW_STAGE, **assets, character.class_,
                                               character.equipment, placement, CharPreviewEntity{},
                                               CharPreviewModel{});
            }
        }
    }

    // The turn, the same speed whatever the frame rate.
    stage->yaw += CHAR_PREVIEW_TURN_PER_SECOND * time->delta;
    if (stage.get().model) {
        // The rotation is set from the total yaw, not added to, so no error builds up in it. The
        // lookup may find nothing, for instance for a hero spawned just above; that one already
        // has a yaw from its placement.
        if (engine::Transform* hero = heroes.get(*stage.get().model)) hero->rotation = turn(stage.get().yaw);
    }
}

void cleanup_char_preview(engine::Commands& commands, engine::ResMut<CharPreviewStage> stage,
                          engine::Query<engine::Entity, engine::With<CharPreviewEntity>> entities) {
    // The hero carries CharPreviewEntity as well, so this loop removes it together with the light
    // and the camera.
    for (const engine::Entity e : entities) commands.entity(e).despawn();
    *stage = CharPreviewStage{};
}

}  // namespace client
