// A hero in plate with sword and shield, drawn in the world from the front and the side, and the
// character list's preview stage's own image; saved under <build>/gallery/world/ and
// <build>/gallery/screens/.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "common/gallery.h"
#include "common/pixels.h"
#include "common/world_app.h"
#include "common/world_snapshots.h"
#include "engine/render/render_plugin.h"
#include "preview/preview_stage.h"
#include "state/session.h"
#include "ui/screens/char_preview.h"
#include "world/camera_zoom.h"

namespace client {
namespace {

namespace t = client::testing;

constexpr glm::uvec2 kSize{720, 720};
// The follow camera looks down from +x +z; a hero turned this way faces it.
constexpr float FACING_THE_CAMERA = 0.785f;

const game::EquipmentMap PLATE_SWORD_SHIELD{
    {"MainHand", "Sword_12"},    {"OffHand", "Shield_12"},      {"Head", "Plate_Head_04"},
    {"Chest", "Plate_Chest_04"}, {"Legs", "Plate_Legs_04"},     {"Feet", "Plate_Feet_04"},
    {"Hands", "Plate_Hands_04"}, {"Wrists", "Plate_Wrists_04"}, {"Back", "Cloak_04"},
};

using Pixels = std::vector<std::uint8_t>;

// How many pixels differ clearly between two pictures inside the box [x0, x1) x [y0, y1).
int changed_in(const Pixels& a, const Pixels& b, unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
    int changed = 0;
    for (unsigned y = y0; y < y1; ++y) {
        for (unsigned x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kSize.x + x) * 4;
            changed +=
                std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 40;
        }
    }
    return changed;
}
// The hero at the middle of the picture, and a corner of ground and grass without anything moving.
int changed_on_hero(const Pixels& a, const Pixels& b) {
    return changed_in(a, b, kSize.x / 2 - 110, kSize.y / 2 - 200, kSize.x / 2 + 110, kSize.y / 2 + 150);
}
int changed_in_corner(const Pixels& a, const Pixels& b) {
    return changed_in(a, b, 20, kSize.y - 220, 220, kSize.y - 20);
}

struct HeroInTheWorld {
    t::WorldApp w{VO_ASSET_DIR, kSize};

    HeroInTheWorld() {
        engine::World& world = w.world();
        world.resource_mut<Session>().account = "ann";
        world.resource_mut<Session>().character = "hero";
        w.load_everything();
        w.go(AppState::Game);
        world.resource_mut<CameraZoom>().value = 0.22f;
    }
    Pixels picture(float facing, const game::EquipmentMap& equipment) {
        game::CharacterSnapshot hero = t::character("ann:hero", "Warrior", {160.5f, 500.5f}, facing);
        hero.equipment = equipment;
        t::receive(w.world(), t::snapshot({hero}));
        w.load_everything();
        w.frames(20);
        return engine::read_pixels(w.world().resource_mut<engine::RenderContext>().renderer, {}, kSize);
    }
};

TEST(GearPictures, a_hero_in_plate_with_sword_and_shield_from_the_front_and_the_side) {
    HeroInTheWorld d;
    const Pixels bare = d.picture(FACING_THE_CAMERA, {});
    const Pixels bare_later = d.picture(FACING_THE_CAMERA, {});  // what the idle motion alone changes
    const Pixels front = d.picture(FACING_THE_CAMERA, PLATE_SWORD_SHIELD);
    const Pixels side = d.picture(FACING_THE_CAMERA + 1.5708f, PLATE_SWORD_SHIELD);
    t::save_to_gallery("world", "hero_plate_front.png", kSize.x, kSize.y, front);
    t::save_to_gallery("world", "hero_plate_side.png", kSize.x, kSize.y, side);
    t::save_to_gallery("world", "hero_bare_front.png", kSize.x, kSize.y, bare);

    // The worn pieces change the hero's outline: plate, sword, shield and cloak cover pixels that the bare
    // hero leaves to the ground; the ground far from the hero stays as it was.
    const int idle = changed_on_hero(bare_later, bare);
    EXPECT_GT(changed_on_hero(front, bare), 4 * idle + 8000) << "the gear is drawn";
    EXPECT_LT(changed_in_corner(front, bare), 50) << "only the hero changed";
    EXPECT_GT(changed_on_hero(front, side), 4 * idle + 8000) << "the side view shows another outline";
}

TEST(GearPictures, the_character_list_previews_the_highlighted_hero_in_its_gear) {
    t::WorldApp w{VO_ASSET_DIR, glm::uvec2{320, 180}};
    engine::World& world = w.world();
    w.load_everything();
    world.resource_mut<Session>().characters = {{"Ann", "Warrior", 12, PLATE_SWORD_SHIELD},
                                                {"Bo", "Rogue", 3, {}}};
    ++world.resource_mut<Session>().characters_rev;
    w.go(AppState::Characters);
    world.resource_mut<Session>().selected = 0;
    w.load_everything();
    w.frames(20);

    engine::RenderContext& context = world.resource_mut<engine::RenderContext>();
    const auto& stage = world.resource<CharPreviewStage>();
    ASSERT_TRUE(stage.image);
    const engine::GpuTextureHandle target =
        engine::image_copy(context, world.resource<engine::Assets<engine::Image>>(), stage.image->id());
    const Pixels preview =
        engine::read_pixels(context.renderer, target, {CHAR_PREVIEW_SIZE, CHAR_PREVIEW_SIZE});
    ASSERT_EQ(preview.size(), std::size_t{CHAR_PREVIEW_SIZE} * CHAR_PREVIEW_SIZE * 4);
    t::save_to_gallery("screens", "char_preview.png", CHAR_PREVIEW_SIZE, CHAR_PREVIEW_SIZE, preview);

    // Not the bare background: the hero covers a good part of the middle, lit, in several colours.
    const t::ScreenPicture picture{preview, {CHAR_PREVIEW_SIZE, CHAR_PREVIEW_SIZE}};
    EXPECT_GT(picture.colours(), 8u);
    const glm::vec4 bg = STAGE_BACKGROUND.to_srgb() * 255.0f + 0.5f;
    int figure = 0, lit = 0;
    for (unsigned y = 0; y < CHAR_PREVIEW_SIZE; ++y) {
        for (unsigned x = 0; x < CHAR_PREVIEW_SIZE; ++x) {
            const t::Rgb c = picture.at({static_cast<int>(x), static_cast<int>(y)});
            if (t::colour_near(c, {static_cast<int>(bg.r), static_cast<int>(bg.g), static_cast<int>(bg.b)},
                               3))
                continue;
            ++figure;
            lit += c.r + c.g + c.b > 150;
        }
    }
    EXPECT_GT(figure, 3000) << "the hero fills part of the frame";
    EXPECT_GT(lit, figure / 3) << "the stage light shows the hero, not a black outline";
}

}  // namespace
}  // namespace client
