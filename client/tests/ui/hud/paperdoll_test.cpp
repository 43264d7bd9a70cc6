/*
 * Exercises the 3D preview of the hero in the player window: a small stage of light, camera and
 * hero rendered into an image that the window shows. Doll opens the window in a full HUD app and
 * feeds it cursor, button and wheel input frame by frame. PaperdollStage is the shared state: it
 * holds the stage's entities and image, which come and go with the window, and the view's yaw,
 * height and distance, which outlast it. The tests follow that lifetime, the hero's class and
 * equipment, and the limits of the view controls.
 */
#include "ui/hud/paperdoll.h"

#include <cmath>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/scene_spawner.h"
#include "world/actor_components.h"
#include "world/character_components.h"
#include "world/game_entity.h"

namespace client {
namespace {

using engine::Entity;
using engine::MouseButton;

// Starts each test with the player window open and its stage built. Input positions are given
// relative to the centre of the preview image, so the tests do not depend on where the window is
// laid out.
struct Doll : testing::HudApp {
    Doll() {
        world().resource_mut<HudFlags>().player_open = true;
        frames(3);  // the window built, laid out
    }
    PaperdollStage& stage() { return world().resource_mut<PaperdollStage>(); }
    Entity image() { return node<PaperdollImage>(); }
    glm::vec2 on_image(glm::vec2 offset = {0, 0}) { return centre(image()) + offset; }
    size_t stage_entities() { return count<engine::With<PaperdollEntity>>(); }
    // A frame with the buttons as given held and the cursor at `at` (outside the window when none).
    void input(std::optional<glm::vec2> at, bool left, bool right, float wheel = 0) {
        // Button state is set anew in each frame, so a drag is a run of calls with the same button
        // true and its end is a call with false. A wheel value of 0 queues no event at all.
        frame([&](engine::InputFrame& in) {
            in.cursor = at ? engine::CursorState{*at, *at, true} : engine::CursorState{};
            left ? in.mouse_buttons.press(MouseButton::Left) : in.mouse_buttons.release(MouseButton::Left);
            right ? in.mouse_buttons.press(MouseButton::Right) : in.mouse_buttons.release(MouseButton::Right);
            if (wheel != 0) in.wheel.push_back({0, wheel});
        });
    }
    std::optional<engine::Entity> hero() { return world().resource<PaperdollStage>().hero; }
};

TEST(Paperdoll, the_stage_stands_while_the_player_window_is_open) {
    Doll doll;
    // A reference to the resource, not a copy, so the checks further down read the stage as it is
    // after closing and reopening.
    const PaperdollStage& stage = doll.world().resource<PaperdollStage>();
    ASSERT_TRUE(stage.image);
    EXPECT_EQ(doll.stage_entities(), 3u) << "light, camera and hero";
    const auto* target = doll.world().resource<engine::Assets<engine::Image>>().get(*stage.image);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->width, 240u);
    EXPECT_EQ(target->height, 320u);
    EXPECT_TRUE(target->render_target);

    const auto* camera = doll.world().get<engine::Camera>(*stage.camera);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->target, *stage.image) << "it draws into the image only";
    const auto* placed = doll.world().get<engine::Transform>(*stage.camera);
    ASSERT_TRUE(placed);
    // The hero stands at (-600, 0, -600), so the camera starts 3.6 units from it along z, the
    // initial distance, with no sideways offset.
    EXPECT_NEAR(placed->translation.x, -600.0f, 1e-4f);
    EXPECT_NEAR(placed->translation.y, 1.742f, 1e-4f);
    EXPECT_NEAR(placed->translation.z, -603.6f, 1e-4f);
    // An unrotated camera looks down -Z, so turning that vector by the camera's rotation gives its
    // view direction. A dot product of 1 between unit vectors means that it points straight at the
    // chest, 0.95 above the hero's feet.
    const glm::vec3 looking = placed->rotation * glm::vec3(0, 0, -1);
    const glm::vec3 towards = glm::normalize(glm::vec3(-600.0f, 0.95f, -600.0f) - placed->translation);
    EXPECT_NEAR(glm::dot(looking, towards), 1.0f, 1e-5f) << "at the hero's chest";
    const auto* light = doll.world().get<engine::PointLight>(*stage.light);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->intensity, stage_light().intensity) << "the stages' one light";
    EXPECT_EQ(doll.world().get<engine::Transform>(*stage.light)->translation, glm::vec3(-596, 8, -594));
    EXPECT_EQ(doll.world().get<engine::Transform>(*stage.hero)->translation, glm::vec3(-600, 0, -600));
    for (Entity e : {*stage.light, *stage.camera, *stage.hero})
        EXPECT_TRUE(doll.world().get<GameEntity>(e)) << "leaving the world takes it along";
    EXPECT_EQ(doll.get<engine::ui::UiImage>(doll.image()).image, *stage.image)
        << "the window shows the render";

    // Closed: the stage goes; opened again: a new one, with the view as it was left.
    doll.stage().yaw = 1.0f;
    doll.stage().distance = 5.0f;
    doll.stage().height = 0.5f;
    doll.world().resource_mut<HudFlags>().player_open = false;
    doll.frames(2);
    EXPECT_EQ(doll.stage_entities(), 0u);
    // The handle must be cleared along with the entities, since a set image stands for a stage
    // that exists.
    EXPECT_FALSE(stage.image);
    doll.world().resource_mut<HudFlags>().player_open = true;
    doll.frames(3);
    EXPECT_EQ(doll.stage_entities(), 3u);
    EXPECT_EQ(stage.yaw, 1.0f);
    EXPECT_EQ(stage.distance, 5.0f);
    EXPECT_EQ(stage.height, 0.5f);
    EXPECT_EQ(doll.get<engine::ui::UiImage>(doll.image()).image, *stage.image);
}

TEST(Paperdoll, the_hero_follows_the_local_characters_class) {
    Doll doll;
    EXPECT_EQ(doll.world().resource<PaperdollStage>().class_, "Warrior") << "before any snapshot";
    // Copied out before the class changes, because the stage's own hero entry will then name a
    // different entity.
    const Entity warrior = *doll.hero();
    const auto& assets = doll.world().resource<WorldAssets>();
    EXPECT_EQ(doll.world().get<engine::SceneRoot>(warrior)->handle, assets.hero_for("Warrior").scene);
    doll.enter_snapshot([](game::WorldSnapshot& s) { s.characters["ann:hero"].class_ = "Priest"; });
    doll.frames(2);
    ASSERT_TRUE(doll.hero());
    // A class change replaces the hero entity instead of swapping its scene. The total of three
    // afterwards shows that the old hero was removed and not left beside the new one.
    EXPECT_NE(*doll.hero(), warrior);
    EXPECT_FALSE(doll.world().is_alive(warrior));
    EXPECT_EQ(doll.world().get<engine::SceneRoot>(*doll.hero())->handle, assets.hero_for("Priest").scene);
    EXPECT_EQ(doll.stage_entities(), 3u) << "camera and light stay";

    // Leaving the world takes the stage along; back in, it is built fresh when the window opens.
    doll.go(AppState::Characters);
    doll.go(AppState::Game);
    EXPECT_EQ(doll.stage_entities(), 0u);
    EXPECT_FALSE(doll.world().resource<PaperdollStage>().image) << "the stale stage is dropped";
    // The window has to be opened again by hand here: coming back into the world did not bring the
    // stage back.
    doll.world().resource_mut<HudFlags>().player_open = true;
    doll.frames(3);
    EXPECT_EQ(doll.stage_entities(), 3u);
}

TEST(Paperdoll, the_hero_stands_idle_in_the_players_equipment) {
    Doll doll;
    const Entity hero = *doll.hero();
    const auto& assets = doll.world().resource<WorldAssets>();
    const auto* clips = doll.world().get<AnimClips>(hero);
    ASSERT_TRUE(clips);
    EXPECT_EQ(clips->slots[ANIM_IDLE], assets.hero_for("Warrior").clips[ANIM_IDLE]);
    EXPECT_TRUE(doll.world().get<AnimCtl>(hero) && doll.world().get<Moving>(hero) &&
                doll.world().get<GearAttach>(hero));
    // A hero without the component yields a map with a made-up entry, so the check for empty
    // equipment fails instead of passing by accident.
    const auto worn = [&] {
        const auto* preview = doll.world().get<PreviewEquipment>(hero);
        return preview ? preview->equipment : game::EquipmentMap{{"missing", "missing"}};
    };
    EXPECT_TRUE(worn().empty());

    // Equipping while the window is open dresses the hero within a frame of the new player data.
    PlayerData& player = doll.world().resource_mut<PlayerData>();
    player.equipment = {{"MainHand", "Sword_04"}, {"Head", "Plate_Head_04"}};
    // The flag marks the player data as changed; the single frame after it must be enough to dress
    // the hero.
    player.dirty = true;
    doll.frame();
    EXPECT_EQ(worn(), player.equipment);
    EXPECT_EQ(doll.world().resource<PaperdollStage>().equipment, player.equipment);
    // Unlike a change of class, new equipment keeps the hero entity.
    EXPECT_EQ(*doll.hero(), hero) << "the same hero, dressed anew";
}

TEST(Paperdoll, dragging_turns_raises_and_stops_at_the_limits) {
    Doll doll;
    const PaperdollStage& stage = doll.world().resource<PaperdollStage>();
    const float yaw = stage.yaw;
    // Left: the press on the image records the cursor; the drag then turns by 0.02 per pixel and goes on
    // outside the image.
    doll.input(doll.on_image(), true, false);
    EXPECT_EQ(stage.yaw, yaw) << "the first frame only records the cursor";
    // Two steps of 25 px at 0.02 each turn by 0.5 + 0.5 = 1.0.
    doll.input(doll.on_image({25, 0}), true, false);
    doll.input(doll.on_image({50, 0}), true, false);
    EXPECT_NEAR(stage.yaw, yaw + 1.0f, 1e-4f);
    doll.input(doll.on_image({50, 200}), true, false);
    EXPECT_FLOAT_EQ(stage.height, -0.6f) << "200 px down is -1.0, stopped at -0.6";
    // From 50 to 400 px across is 350 * 0.02 = 7, which brings the turn to 8. Going from 200 to
    // -100 px is 300 px up at 0.005 each, or +1.5; from -0.6 that would reach 0.9, so the height
    // stops at 0.8.
    doll.input(doll.on_image({400, -100}), true, false);
    EXPECT_NEAR(stage.yaw, yaw + 8.0f, 1e-3f) << "the drag goes on off the image";
    EXPECT_FLOAT_EQ(stage.height, 0.8f);
    doll.input(doll.on_image({400, -100}), false, false);
    EXPECT_FALSE(stage.dragging);
    // A press elsewhere that moves over the image starts nothing.
    doll.input(glm::vec2(900, 900), true, false);
    doll.input(doll.on_image(), true, false);
    doll.input(doll.on_image({60, 0}), true, false);
    EXPECT_NEAR(stage.yaw, yaw + 8.0f, 1e-3f);
    doll.input(doll.on_image(), false, false);

    // The camera follows the view.
    doll.frame();
    const auto* placed = doll.world().get<engine::Transform>(*stage.camera);
    EXPECT_NEAR(placed->translation.x, -600.0f + std::sin(stage.yaw) * stage.distance, 1e-3f);
}

// The right button's lift starts with the pointer over the image, hovered, without the left button.
TEST(Paperdoll, a_right_drag_over_the_image_raises_the_view) {
    Doll doll;
    const PaperdollStage& stage = doll.world().resource<PaperdollStage>();
    // A frame without buttons comes first, so that the image is already hovered when the right
    // button goes down.
    doll.input(doll.on_image(), false, false);  // hovered
    ASSERT_EQ(doll.get<engine::ui::Interaction>(doll.image()), engine::ui::Interaction::Hovered);
    doll.input(doll.on_image(), false, true);
    EXPECT_TRUE(stage.lifting);
    const float yaw = stage.yaw;
    doll.input(doll.on_image({30, -100}), false, true);
    EXPECT_FLOAT_EQ(stage.height, 0.5f) << "100 px up raises by 0.5";
    EXPECT_EQ(stage.yaw, yaw) << "the right button never turns";
    const glm::vec2 off_image = doll.on_image({600, -100});
    // The cursor moves sideways at an unchanged height, so the lift stays at 0.5. The next step,
    // 40 px down, takes off 40 * 0.005 = 0.2.
    doll.input(off_image, false, true);
    EXPECT_TRUE(stage.lifting) << "it goes on off the image";
    EXPECT_FLOAT_EQ(stage.height, 0.5f);
    doll.input(off_image + glm::vec2(0, 40), false, true);
    EXPECT_FLOAT_EQ(stage.height, 0.3f);
    // The cursor also moves back up 40 px in the frame of the release. That must not count, as the
    // height of 0.3 checked below confirms.
    doll.input(off_image, false, false);
    EXPECT_FALSE(stage.lifting);

    // Held away from the image nothing lifts; once the pointer is over the image with the button held,
    // the lift starts there.
    doll.input(off_image, false, true);
    // In an active lift these 80 px up would have added 0.4.
    doll.input(off_image + glm::vec2(0, -80), false, true);
    EXPECT_FALSE(stage.lifting);
    EXPECT_FLOAT_EQ(stage.height, 0.3f);
    // The cursor jumps a long way from its last place off the image. Recording it first keeps that
    // jump out of the height; the 20 px after it then add 0.1.
    doll.input(doll.on_image(), false, true);
    EXPECT_TRUE(stage.lifting);
    EXPECT_FLOAT_EQ(stage.height, 0.3f) << "its first frame only records the cursor";
    doll.input(doll.on_image({0, -20}), false, true);
    EXPECT_FLOAT_EQ(stage.height, 0.4f);

    // The left button's drag still starts only from a press on the image.
    doll.input(doll.on_image(), false, false);
    doll.input(doll.on_image(), true, false);
    EXPECT_TRUE(stage.dragging);
}

TEST(Paperdoll, the_wheel_over_the_image_zooms_within_its_limits) {
    Doll doll;
    const PaperdollStage& stage = doll.world().resource<PaperdollStage>();
    doll.input(doll.on_image(), false, false, 1.0f);
    EXPECT_NEAR(stage.distance, 3.4f, 1e-5f) << "one notch up: 0.2 closer";
    // Ten more notches from 3.4 would reach 1.4, so the distance stops at 1.8. Thirty notches back
    // from there would reach 7.8 and stop at 6.
    for (int i = 0; i < 10; ++i) doll.input(doll.on_image(), false, false, 1.0f);
    EXPECT_FLOAT_EQ(stage.distance, 1.8f);
    for (int i = 0; i < 30; ++i) doll.input(doll.on_image(), false, false, -1.0f);
    EXPECT_FLOAT_EQ(stage.distance, 6.0f);
    // Three notches up would bring the distance to 5.4 if they counted. The following frame over
    // the image has no wheel event, so a change there could only come from notches saved up
    // earlier.
    doll.input(glm::vec2(1500, 900), false, false, 3.0f);
    doll.input(doll.on_image(), false, false);
    EXPECT_FLOAT_EQ(stage.distance, 6.0f) << "away from the image: ignored, and not applied later";
}

}  // namespace
}  // namespace client
