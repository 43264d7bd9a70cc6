// Pictures of the world drawn into a hidden window, saved under <build>/gallery/world/.
#include <gtest/gtest.h>

#include "common/gallery.h"
#include "common/pixels.h"
#include "common/world_app.h"
#include "engine/render/camera.h"
#include "engine/transform/transform.h"
#include "map/island_map.h"
#include "state/client_state.h"
#include "world/campfire.h"
#include "world/chest.h"
#include "world/game_camera.h"
#include "world/props.h"

namespace client {
namespace {

using testing::ScreenPicture;

constexpr glm::uvec2 kSize{1280, 720};

// Builds the scene, draws it and reads it back once, in the constructor, so a test only has to
// sample colours by world position. The order of the steps matters: state and assets first, then
// the game state, then the fixed view, and the pixels last.
struct DrawnTown {
    testing::WorldApp w{VO_ASSET_DIR, kSize};
    std::vector<std::uint8_t> pixels;
    ScreenPicture picture;

    // The town with a house south of the square, its plot paved, seen from close by.
    DrawnTown() {
        engine::World& world = w.world();
        WorldState state;
        state.snapshot.houses = {{150, 490, game::HouseKind::House, game::HouseFacing::South, "ann", "ann"}};
        state.received = true;
        world.insert_resource(std::move(state));
        w.load_everything();
        w.go(AppState::Game);
        w.frames(4);
        w.frames_until_uploaded();
        // Taken off the follow camera's duty, the camera keeps the view set here.
        const engine::Entity camera_entity = world.query<engine::Entity, engine::With<GameCamera>>().single();
        world.remove<GameCamera>(camera_entity);
        const engine::Camera& camera = testing::component<engine::Camera>(world, camera_entity);
        engine::Transform& transform = *world.get_mut<engine::Transform>(camera_entity);
        transform = engine::Transform::from_xyz(159.0f, 13.0f, 511.0f);
        transform.look_at({156.0f, 0.0f, 495.5f});
        // These frames come after the move so that transform propagation carries the new view into
        // GlobalTransform and the picture is drawn from it; the matrix below is then built from
        // the same view as the pixels.
        w.frames(2);
        auto& context = world.resource_mut<engine::RenderContext>();
        pixels = engine::read_pixels(context.renderer, {}, kSize);
        const auto& global = *world.get<engine::GlobalTransform>(camera_entity);
        // GlobalTransform takes camera space to world space, so its inverse is the view matrix;
        // projection times view maps a world point to clip space. The cast keeps the aspect at
        // 1280 / 720, about 1.78, where integer division would give 1.
        picture = {pixels, kSize,
                   engine::projection_matrix(camera.projection, static_cast<float>(kSize.x) / kSize.y) *
                       glm::inverse(global.matrix)};
    }

    // A point outside the picture fails the expectation but does not stop the test; a default
    // colour is returned so that the remaining samples are still checked.
    testing::Rgb at(glm::vec3 world_point) const {
        const auto p = picture.pixel_of(world_point);
        EXPECT_TRUE(p) << "in the picture";
        return p ? picture.at(*p) : testing::Rgb{};
    }
};

TEST(WorldPictures, the_town_shows_the_chest_the_campfire_and_a_paved_house_plot) {
    DrawnTown town;
    testing::save_to_gallery("world", "town.png", kSize.x, kSize.y, town.pixels);
    EXPECT_GT(town.picture.colours(), 40u) << "not a uniform picture";
    EXPECT_GT(town.w.count<engine::With<MergedProps>>(), 0u);

    // Puts the point at terrain height; a fixed height would project to a different pixel wherever
    // the ground rises or falls.
    const auto ground = [](float x, float z) { return glm::vec3(x, game::ground_height(x, z), z); };
    // The plot of the house at (150, 490): footprint 150..151 x 490..492 and a ring of one tile.
    for (const glm::vec2 tile : {glm::vec2(149.5f, 489.5f), glm::vec2(152.5f, 493.5f)}) {
        // With its ring the plot covers tiles 149..152 by 489..493, so the two samples are the
        // centres of opposite corner tiles.
        const testing::Rgb paved = town.at(ground(tile.x, tile.y));
        EXPECT_TRUE(testing::brownish(paved)) << "paved " << paved.r << "," << paved.g << "," << paved.b;
    }
    // Tile 147 lies two columns west of the ring's edge at 149, in a row the plot does cover, so
    // paving that spreads too far west would show here.
    const testing::Rgb grass = town.at(ground(147.5f, 493.5f));
    EXPECT_TRUE(testing::greenish(grass)) << "grass " << grass.r << "," << grass.g << "," << grass.b;

    const testing::Rgb chest = town.at(ground(CHEST_X, CHEST_Z) + glm::vec3(0, 0.32f, 0.26f));
    EXPECT_TRUE(testing::brownish(chest) && chest.r < 170)
        << "chest " << chest.r << "," << chest.g << "," << chest.b;
    const testing::Rgb flame = town.at(ground(CAMPFIRE_X, CAMPFIRE_Z) + glm::vec3(0, 0.3f, 0));
    // Brightness alone would also accept white; the second check asks for a warm colour. With blue
    // at 130, red must be at least 211.
    EXPECT_GT(flame.r, 200) << "flame " << flame.r << "," << flame.g << "," << flame.b;
    EXPECT_GT(flame.r, flame.b + 80);
}

}  // namespace
}  // namespace client
