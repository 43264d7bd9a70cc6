// The UI plug-in drawing into a hidden window: images reach the screen through the renderer, and a
// normal quit frees the UI pass, the renderer and the window in that order.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/assets/asset_plugin.h"
#include "engine/assets/asset_server.h"
#include "engine/log/log.h"
#include "engine/render/render_plugin.h"
#include "engine/transform/transform.h"
#include "engine/ui/components.h"
#include "engine/ui/ui_plugin.h"
#include "engine/window/framebuffer_readback.h"
#include "engine/window/image_file.h"
#include "engine/window/window_plugin.h"
#include "ui/test_font.h"

namespace engine::ui {
namespace {

// Each test builds an app around a 320 by 240 window, spawns UI nodes in it and checks what comes
// out. The two drawing tests run frames, read the framebuffer back after each and compare single
// pixels inside or outside the nodes. The quit test compares log messages instead, since a picture
// cannot show the order of release. The width here is also the row length used to index the pixels
// that were read.
constexpr std::uint32_t kWidth = 320, kHeight = 240;

struct UiWindowApp {
    App app;
    explicit UiWindowApp(const std::filesystem::path& asset_root) {
        WindowDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.visible = false;
        app.add_plugins(WindowPlugin{desc}, transform_plugin, AssetPlugin{asset_root}, render_plugin,
                        UiPlugin{testing::kTestFontPath});
        Camera camera;
        // A pixel that no node covers must read 0, 0, 0, which the check between the two images
        // relies on.
        camera.clear_color = engine::Color::srgb(0, 0, 0);
        app.world().spawn(camera, Transform{});
    }
    // The node covers x from left to left + 63 and y from 40 to 103, so left 40 has its centre
    // near (72, 72) and left 200 near (232, 72), the points the tests sample.
    Entity image_node(float left, Handle<Image> image) {
        return app.world().spawn(Node{.position_type = PositionType::Absolute,
                                      .width = px(64),
                                      .height = px(64),
                                      .inset = {.left = px(left), .top = px(40)}},
                                 UiImage{std::move(image)});
    }
};

// Rows count from the top with four bytes a pixel: (72, 72) starts at (72 * 320 + 72) * 4 = 92448.
// Alpha is dropped, and x and y must lie inside the window because nothing here checks them.
std::array<int, 3> at(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

TEST(UiRender, images_shown_only_by_the_ui_are_uploaded_and_drawn) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "ui_render_test_assets";
    std::filesystem::create_directories(root / "icons");
    const std::vector<std::uint8_t> red(4 * 4 * 4, 0);
    std::vector<std::uint8_t> red_pixels = red;
    // Bytes 0 and 3 of each pixel become 255, which gives opaque red.
    for (std::size_t i = 0; i < red_pixels.size(); i += 4) red_pixels[i] = red_pixels[i + 3] = 255;
    std::string error;
    ASSERT_TRUE(write_image_file(root / "icons" / "red.png", 4, 4, red_pixels, error)) << error;

    UiWindowApp ui(root);
    World& world = ui.app.world();
    const Handle<Image> made =
        world.resource_mut<Assets<Image>>().add(make_filled_image(2, 2, 0, 255, 0, 255));
    const Handle<Image> loaded = world.resource_mut<AssetServer>().load<Image>("icons/red.png");
    ui.image_node(40, made);
    ui.image_node(200, loaded);

    std::vector<std::uint8_t> pixels;
    // The file may take several frames to show, so this polls its centre until red replaces the
    // black clear. After 200 frames it gives up and the comparison below fails instead of the test
    // hanging.
    for (int frame = 0; frame < 200; ++frame) {
        ui.app.update();
        pixels = read_framebuffer(0, {kWidth, kHeight});
        if (at(pixels, 232, 72)[0] > 200) break;
    }
    std::filesystem::create_directories(std::filesystem::path(VO_GALLERY_DIR) / "hud");
    write_image_file(std::filesystem::path(VO_GALLERY_DIR) / "hud" / "ui_images.png", kWidth, kHeight, pixels,
                     error);
    EXPECT_EQ(at(pixels, 72, 72), (std::array<int, 3>{0, 255, 0})) << "image made in code";
    EXPECT_EQ(at(pixels, 232, 72), (std::array<int, 3>{255, 0, 0})) << "image loaded from a file";
    EXPECT_EQ(at(pixels, 150, 72), (std::array<int, 3>{0, 0, 0})) << "between them";
    std::filesystem::remove_all(root);
}

TEST(UiRender, a_render_target_is_shown_the_right_way_up) {
    UiWindowApp ui(std::filesystem::temp_directory_path());
    World& world = ui.app.world();
    const Handle<Image> target = world.resource_mut<Assets<Image>>().add(make_render_target(64));
    Camera stage;
    stage.target = target;
    stage.clear_color = engine::Color::srgb(0, 0, 1);
    stage.order = -1;
    // An unrotated camera looks along -Z, so from z 5 it faces the cube at z 0, whose centre is
    // 1.2 above the axis.
    world.spawn(stage, Transform::from_xyz(100, 0, 5));
    StandardMaterial red;
    red.unlit = true;
    red.base_color = engine::Color::srgb(1, 0, 0);
    // A cube above the stage camera's line of sight: the top of its picture.
    world.spawn(Mesh3d{world.resource_mut<Assets<Mesh>>().add(make_cuboid({1, 1, 1}))},
                MeshMaterial3d{world.resource_mut<Assets<StandardMaterial>>().add(red)},
                Transform::from_xyz(100, 1.2f, 0));
    ui.image_node(40, target);
    std::vector<std::uint8_t> pixels;
    for (int frame = 0; frame < 3; ++frame) {
        ui.app.update();
        pixels = read_framebuffer(0, {kWidth, kHeight});
    }
    // The node spans y 40 to 103, so 50 is near its top and 96 near its bottom; an upside-down
    // picture would show blue at 50.
    EXPECT_EQ(at(pixels, 72, 50)[0], 255) << "the cube in the node's upper part";
    EXPECT_EQ(at(pixels, 72, 96), (std::array<int, 3>{0, 0, 255})) << "the clear colour below it";
}

TEST(UiRender, a_normal_quit_frees_the_ui_pass_then_the_renderer_then_the_window) {
    std::vector<std::string> released;
    log::LogSettings settings;
    settings.level = log::Level::Debug;
    log::LogOutput output;
    // The callback holds a reference to the local vector, so default settings are installed again
    // below before that vector goes away.
    output.on_event = [&released](const log::Event& e, log::SpanStack) {
        if (e.fields.empty() || e.fields[0].name != "message") return;
        const std::string* message = std::get_if<std::string>(&e.fields[0].value);
        if (message && (message->ends_with("released") || *message == "window closed"))
            released.push_back(*message);
    };
    settings.outputs.push_back(std::move(output));
    log::install(std::move(settings));
    {
        // The app is destroyed at the end of this block, so messages from its destructors are
        // collected before the comparison.
        UiWindowApp ui(std::filesystem::temp_directory_path());
        ui.app.world().spawn(Node{.width = px(20), .height = px(20)}, BackgroundColor{{1, 1, 1, 1}});
        ui.app.add_systems(Schedule::Update,
                           [](MessageWriter<AppExit> exit) { exit.write(AppExit::success()); });
        EXPECT_EQ(ui.app.run().code, 0);
    }
    log::install(log::LogSettings{});
    EXPECT_EQ(released, (std::vector<std::string>{"UI pass released", "renderer released", "window closed"}));
}

}  // namespace
}  // namespace engine::ui
