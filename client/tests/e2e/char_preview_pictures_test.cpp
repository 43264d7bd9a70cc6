// The character list in the real client app, in a hidden window, with a warrior in plate highlighted:
// the screen is photographed for the gallery and the preview frame must show the lit hero.
#include <gtest/gtest.h>

#include "e2e/window_driver.h"
#include "state/session.h"
#include "ui/screens/characters.h"

namespace client {
namespace {

TEST(CharPreviewPictures, the_character_list_shows_the_highlighted_hero_in_its_gear) {
    testing::WindowedClient client;
    engine::World& world = client.world();
    Session& session = world.resource_mut<Session>();
    session.characters = {{"Ann",
                           "Warrior",
                           12,
                           {{"MainHand", "Sword_12"},
                            {"OffHand", "Shield_12"},
                            {"Head", "Plate_Head_04"},
                            {"Chest", "Plate_Chest_04"},
                            {"Legs", "Plate_Legs_04"},
                            {"Feet", "Plate_Feet_04"},
                            {"Back", "Cloak_04"}}},
                          {"Bo", "Rogue", 3, {{"MainHand", "Dagger_04"}, {"OffHand", "Dagger_08"}}}};
    session.max_characters = 3;
    ++session.characters_rev;
    world.resource_mut<engine::NextState<AppState>>().set(AppState::Characters);
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Characters; }));
    client.click("Ann  [Warrior]  Lv 12");
    ASSERT_EQ(world.resource<Session>().selected, 0u);
    client.frames(30);  // the hero and its gear load and spawn
    client.picture("characters_preview");

    const engine::Image image =
        testing::read_picture(testing::gallery_path("screens", "characters_preview.png"));
    ASSERT_EQ(image.width, 1920u);
    const testing::ScreenPicture picture{image.data, {image.width, image.height}};
    const auto& box = world.get<engine::ui::ComputedNode>(testing::single_with<CharPreviewImage>(world));
    ASSERT_TRUE(box);
    int lit = 0;
    for (int y = static_cast<int>(box->position.y); y < static_cast<int>(box->position.y + box->size.y); ++y)
        for (int x = static_cast<int>(box->position.x); x < static_cast<int>(box->position.x + box->size.x);
             ++x) {
            const testing::Rgb c = picture.at({x, y});
            lit += c.r + c.g + c.b > 300;
        }
    EXPECT_GT(lit, 1500) << "the plate shows bright in the preview frame";
}

}  // namespace
}  // namespace client
