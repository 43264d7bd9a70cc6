// The character list's preview stage in the client app without a window: what stands on it, where, on
// which layer, how the hero follows the highlight and that leaving the screen clears it all.
#include "ui/screens/char_preview.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "common/world_app.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_layers.h"
#include "preview/preview_stage.h"
#include "state/session.h"
#include "world/character_components.h"
#include "world/gear_attach.h"

namespace client {
namespace {

namespace t = client::testing;
using engine::Entity;

// The two outfits differ in every slot they share, so comparing equipment tells which character is
// on the stage.
const game::EquipmentMap PLATE{
    {"MainHand", "Sword_04"}, {"OffHand", "Shield_04"}, {"Chest", "Plate_Chest_04"}};
const game::EquipmentMap DAGGERS{{"MainHand", "Dagger_04"}, {"OffHand", "Dagger_08"}};

// Plants two characters in the session of a loaded app. No server takes part, so the list and the
// highlight change only when a test changes them.
struct CharPreview : ::testing::Test {
    t::WorldApp w;

    void SetUp() override {
        w.load_everything();
        Session& s = session();
        s.characters = {{"Ann", "Warrior", 3, PLATE}, {"Bo", "Rogue", 1, DAGGERS}};
        // The list was written straight into the session, so its revision is raised by hand to
        // mark it as new.
        ++s.characters_rev;
    }
    // Entering the screen clears the highlight; the first row is highlighted after.
    void open() {
        w.go(AppState::Characters);
        session().selected = 0;
        // Gives the stage time to notice the highlight and put the hero up before a test looks for
        // it.
        w.frames(2);
    }
    Session& session() { return w.world().resource_mut<Session>(); }
    const CharPreviewStage& stage() { return w.world().resource<CharPreviewStage>(); }
    // Collects whatever carries the stage's marker: light, camera and hero make three while a row
    // is highlighted, and two remain without a highlight.
    std::vector<Entity> all_with_marker() {
        std::vector<Entity> out;
        for (const Entity e : w.world().query<Entity, engine::With<CharPreviewEntity>>()) out.push_back(e);
        return out;
    }
    // The count check records a failure but does not stop the test, so with no hero a default
    // Entity is returned.
    Entity hero() {
        const auto heroes = w.world().query<Entity, engine::With<CharPreviewModel>>();
        EXPECT_EQ(heroes.count(), 1u);
        for (const Entity e : heroes) return e;
        return Entity{};
    }
    // The angle of a quaternion carries no direction here; that sits in the axis. A turn of -0.5
    // around y reads as 0.5 about (0, -1, 0), and the sign of the axis turns it back into -0.5.
    // With no rotation the axis has y = 0 and the result stays 0.
    float hero_yaw(Entity e) {
        const glm::quat q = t::component<engine::Transform>(w.world(), e).rotation;
        return glm::angle(q) * (glm::axis(q).y < 0.0f ? -1.0f : 1.0f);
    }
};

TEST_F(CharPreview, light_and_camera_stand_on_the_stage_layer_and_draw_into_the_shown_image) {
    open();
    engine::World& world = w.world();
    // Stops the test here, because the optional is dereferenced in the checks below.
    ASSERT_TRUE(stage().image.has_value());

    // The marker filter keeps cameras that don't belong to the stage out of the count.
    const auto cameras =
        world.query<const engine::Camera&, const engine::Transform&, engine::With<CharPreviewEntity>>();
    ASSERT_EQ(cameras.count(), 1u);
    for (auto [camera, place] : cameras) {
        EXPECT_EQ(camera.target, *stage().image);
        EXPECT_EQ(camera.layers, CHAR_PREVIEW_STAGE.layer)
            << "nothing of the world, nothing of another stage";
        // The camera must not cover the whole default mask, or ordinary world entities would be
        // drawn into the preview.
        EXPECT_NE(camera.layers & engine::kDefaultRenderLayers, engine::kDefaultRenderLayers);
        EXPECT_FALSE(camera.shadows) << "a stage pays for no shadow pass";
        EXPECT_LT(camera.order, 0) << "drawn before the screen that shows it";
        // This is 3.4 units in front of the chest point used below and 0.95 above it, so the
        // camera looks slightly downwards.
        EXPECT_NEAR(glm::distance(place.translation, glm::vec3(600.0f, 1.8f, -596.6f)), 0.0f, 1e-4f);
        const glm::vec3 to_chest = glm::normalize(glm::vec3(600.0f, 0.85f, -600.0f) - place.translation);
        // Both vectors have length one, so their dot product reaches 1 only when they point the
        // same way.
        EXPECT_NEAR(glm::dot(place.forward(), to_chest), 1.0f, 1e-4f) << "looks at the hero's chest";
    }

    const auto lights =
        world.query<const engine::PointLight&, const engine::Transform&, engine::With<CharPreviewEntity>>();
    ASSERT_EQ(lights.count(), 1u);
    for (auto [light, place] : lights) {
        // About 10 units from the chest point (offsets 4, 7.15 and 6), well inside the range of
        // 80.
        EXPECT_EQ(place.translation, glm::vec3(604.0f, 8.0f, -594.0f));
        EXPECT_EQ(light.range, 80.0f);
        EXPECT_EQ(light.color, engine::Color::white());
    }
    for (const engine::ui::UiImage& image :
         world.query<const engine::ui::UiImage&, engine::With<CharPreviewImage>>())
        EXPECT_EQ(image.image, *stage().image) << "the frame shows the stage's render";

    const Entity warrior = hero();
    // The scene is looked up by class name, so the Warrior's row must show the Warrior's model.
    EXPECT_EQ(t::component<engine::SceneRoot>(world, warrior).handle,
              world.resource<WorldAssets>().hero_for("Warrior").scene);
    EXPECT_EQ(t::component<PreviewEquipment>(world, warrior).equipment, PLATE);
    // The hero carries the same mask as the camera; on another layer it would be missing from the
    // image.
    EXPECT_EQ(t::component<engine::RenderLayers>(world, warrior).mask, CHAR_PREVIEW_STAGE.layer);
    EXPECT_TRUE(world.has<GearAttach>(warrior));
    EXPECT_EQ(t::component<engine::Transform>(world, warrior).translation, CHAR_PREVIEW_STAGE.origin);
    const auto& clips = t::component<AnimClips>(world, warrior);
    // Every animation slot has to be filled, not just the one playing now.
    for (const auto& clip : clips.slots) EXPECT_TRUE(clip.is_valid());

    // A second at the fixed step turns it by half a radian.
    const float before = hero_yaw(warrior);
    // At half a radian per second one frame adds about 0.0083, so the tolerance of 0.02 forgives
    // roughly two frames.
    w.frames(60);
    EXPECT_NEAR(hero_yaw(warrior) - before, CHAR_PREVIEW_TURN_PER_SECOND, 0.02f);
}

TEST_F(CharPreview, the_hero_is_replaced_when_the_highlight_or_the_list_changes) {
    open();
    engine::World& world = w.world();
    const Entity warrior = hero();
    // Half a second turns the hero by about 0.25, far more than the 0.05 tolerance below, so a
    // replacement that started over at the first angle would be noticed.
    w.frames(30);
    const float yaw = hero_yaw(warrior);

    session().selected = 1;
    w.frames(1);
    // A new highlight despawns the old hero and spawns another instead of changing it in place, so
    // entity ids kept from before are dead.
    EXPECT_FALSE(world.is_alive(warrior));
    const Entity rogue = hero();
    EXPECT_EQ(t::component<engine::SceneRoot>(world, rogue).handle,
              world.resource<WorldAssets>().hero_for("Rogue").scene);
    EXPECT_EQ(t::component<PreviewEquipment>(world, rogue).equipment, DAGGERS);
    EXPECT_NEAR(hero_yaw(rogue), yaw, 0.05f) << "the new hero starts at the old one's angle";

    // A new list with the same highlight shows whoever is in that row now.
    replace_characters(session(),
                       {{"Cy", "Priest", 2, {}}, {"Di", "Warrior", 5, {{"Head", "Plate_Head_04"}}}});
    // The highlight is still index 1, which now means Di, so the change has to be noticed from the
    // list and not from the index.
    w.frames(1);
    EXPECT_FALSE(world.is_alive(rogue));
    const Entity di = hero();
    EXPECT_EQ(t::component<PreviewEquipment>(world, di).equipment,
              (game::EquipmentMap{{"Head", "Plate_Head_04"}}));

    // With no highlight the hero goes and nothing replaces it, while the rest of the stage is
    // kept.
    session().selected = NO_CHARACTER_SELECTED;
    w.frames(1);
    EXPECT_FALSE(world.is_alive(di));
    EXPECT_EQ(w.count<engine::With<CharPreviewModel>>(), 0u);
    EXPECT_EQ(all_with_marker().size(), 2u) << "light and camera stay for the empty stage";
}

TEST_F(CharPreview, leaving_the_screen_removes_the_stage_and_the_next_visit_starts_afresh) {
    engine::World& world = w.world();
    w.go(AppState::Login);
    w.frames(2);
    // The baseline is taken on the Login screen because the test returns there; the two counts
    // compare only for the same screen.
    const std::size_t before = world.entity_count();

    open();
    w.load_everything();  // the hero's and its gear's models spawn below it
    // Copied out, since leaving the screen empties the optional; the copy is compared with the
    // second visit's image.
    const engine::Handle<engine::Image> first = *stage().image;
    const Entity warrior = hero();
    ASSERT_TRUE(world.has<engine::Children>(warrior));
    // Proves that gear models were there, so that the count of zero after leaving means something.
    EXPECT_GT(w.count<engine::With<WeaponModel>>(), 0u);

    w.go(AppState::Login);
    w.frames(2);
    EXPECT_TRUE(all_with_marker().empty());
    EXPECT_EQ(w.count<engine::With<WeaponModel>>(), 0u);
    // Counts all entities, so children without the stage's marker, such as loaded model parts,
    // would be noticed too.
    EXPECT_EQ(world.entity_count(), before) << "nothing of the stage is left behind";
    // The stage resource itself outlives the screen. Its fields must be reset, or the next visit
    // would find handles and a built flag left from this one.
    EXPECT_FALSE(stage().image.has_value());
    EXPECT_FALSE(stage().model.has_value());
    EXPECT_FALSE(stage().built);

    open();
    ASSERT_TRUE(stage().image.has_value());
    EXPECT_NE(*stage().image, first) << "a new image for the new visit";
    // Light, camera and hero are back once each; the session kept its characters, so the highlight
    // finds a row again.
    EXPECT_EQ(all_with_marker().size(), 3u);
}

}  // namespace
}  // namespace client
