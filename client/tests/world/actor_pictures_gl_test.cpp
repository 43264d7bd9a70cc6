// The world's actors drawn into a hidden window, saved under <build>/gallery/world/.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "common/gallery.h"
#include "common/pixels.h"
#include "common/world_app.h"
#include "common/world_snapshots.h"
#include "engine/render/camera.h"
#include "map/island_map.h"
#include "state/session.h"
#include "world/camera_offset.h"
#include "world/camera_zoom.h"
#include "world/game_camera.h"

namespace client {
namespace {

namespace t = client::testing;

// Used for the window, the read-back and the pixel index, which have to agree.
constexpr glm::uvec2 kSize{960, 540};

// The town's folk around the campfire (160, 498), seen through the follow camera at half zoom.
game::WorldSnapshot town_folk() {
    using game::MobKind;
    return t::snapshot({
        t::character("ann:hero", "Warrior", {160.5f, 500.5f}, 0.6f),
        t::character("bob:bree", "Rogue", {158.3f, 498.2f}, 1.57f, true),
        t::character("cy:dot", "Priest", {162.5f, 499.5f}, -2.0f),
        t::mob(1, MobKind::Skeleton, {164.0f, 501.5f}, -1.57f),
        t::mob(2, MobKind::Goblin, {156.5f, 502.5f}, 0.8f),
        t::npc("smith", {157.5f, 500.5f}),
        t::npc("vendor_weapons", {163.0f, 497.5f}, -1.57f),
        t::corpse(5, MobKind::Orc, {161.5f, 503.0f}),
    });
}

// A world with its assets loaded and the game entered, ready to receive snapshots.
struct Drawn {
    t::WorldApp w{VO_ASSET_DIR, kSize};

    Drawn() {
        engine::World& world = w.world();
        // Account and character together match the key ann:hero in town_folk, which makes that
        // actor the local player.
        world.resource_mut<Session>().account = "ann";
        world.resource_mut<Session>().character = "hero";
        w.load_everything();
        w.go(AppState::Game);
        // Half zoom halves the camera offset; the camera check below multiplies by the same 0.5.
        world.resource_mut<CameraZoom>().value = 0.5f;
    }
    // Lets the world run for the given number of frames before reading, so the picture shows the
    // state after the last of them.
    std::vector<std::uint8_t> picture(int frames) {
        w.frames(frames);
        return engine::read_pixels(w.world().resource_mut<engine::RenderContext>().renderer, {}, kSize);
    }
};

// How many pixels of the box around the centre (half sizes given) differ clearly between the pictures.
double centre_share_changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                            unsigned half_w, unsigned half_h) {
    int changed = 0, seen = 0;
    // The half sizes must be at least 1 and at most half of kSize, here 480 and 270; beyond that
    // the unsigned subtraction wraps.
    for (unsigned y = kSize.y / 2 - half_h; y < kSize.y / 2 + half_h; ++y) {
        for (unsigned x = kSize.x / 2 - half_w; x < kSize.x / 2 + half_w; ++x) {
            // Four bytes a pixel, row by row: the centre (480, 270) starts at (270 x 960 + 480) x
            // 4 = 1038720.
            const std::size_t i = (static_cast<std::size_t>(y) * kSize.x + x) * 4;
            const int d =
                std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
            // The three colour differences are summed and alpha is ignored; 15 + 15 + 10 = 40 does
            // not count yet.
            changed += d > 40 ? 1 : 0;
            ++seen;
        }
    }
    return static_cast<double>(changed) / seen;
}

TEST(ActorPictures, the_local_player_stands_at_the_centre_among_the_town_folk) {
    Drawn d;
    engine::World& world = d.w.world();
    // The same view without actors: the camera follows a stand-in with no model where the player will be.
    const glm::vec3 feet(160.5f, game::ground_height(160.5f, 500.5f), 500.5f);
    const engine::Entity stand_in = world.spawn(LocalPlayer{}, engine::Transform::from_translation(feet));
    t::receive(world, t::snapshot({}));
    const std::vector<std::uint8_t> empty = d.picture(4);

    // Removed before the snapshot brings the real player, so the camera never has two to choose
    // from.
    world.despawn(stand_in);
    t::receive(world, town_folk());
    const std::vector<std::uint8_t> folk = d.picture(30);
    // Saved ahead of the checks, so a failed run still leaves both pictures to look at.
    t::save_to_gallery("world", "actors.png", kSize.x, kSize.y, folk);
    t::save_to_gallery("world", "actors_absent.png", kSize.x, kSize.y, empty);

    const engine::Transform& camera =
        world.query<const engine::Transform&, engine::With<GameCamera>>().single();
    EXPECT_NEAR(glm::distance(camera.translation, feet + DEFAULT_CAM_OFFSET * 0.5f), 0.0f, 1e-3f);
    // The box is 12 x 40 pixels, so more than 384 of its 480 must differ.
    EXPECT_GT(centre_share_changed(folk, empty, 6, 20), 0.8) << "the player's body covers the centre";
    // Over the whole picture a camera that had moved between the two would change far more than a
    // fifth.
    EXPECT_LT(centre_share_changed(folk, empty, kSize.x / 2, kSize.y / 2), 0.2)
        << "the rest is the same town";
}

}  // namespace
}  // namespace client
