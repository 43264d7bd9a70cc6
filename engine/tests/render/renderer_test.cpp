/*
 * Draws small hand-built frames through the renderer in a GL context and checks single pixels of
 * what comes back. The fixture uploads a cube, a quad and a 160-pixel render target before a test
 * and destroys them afterwards. A test fills a RenderFrame with materials, items and cameras;
 * draw() renders it, reads the pixels back and attaches the matrix that turns a world point into a
 * pixel. The two tests about where a camera draws call the renderer directly, because they need
 * both images of one frame or only the plan.
 */
#include "engine/render/renderer.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "render/gl_test_context.h"
#include "render/picture.h"

namespace engine {
namespace {

using testing::GlTest;

using testing::expect_near;
using testing::Picture;
using testing::Rgba;

// The turn is applied first and the move second, so a mesh spins about its own origin and not
// about the world's. A positive yaw swings the +z side towards +x: at 90 degrees (0, 0, 1) becomes
// (1, 0, 0).
glm::mat4 place(glm::vec3 at, float yaw_degrees = 0.0f) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw_degrees), {0, 1, 0});
}

class RendererTest : public GlTest {
  protected:
    // A failed upload ends the test here: the fatal assertion skips the test body, while TearDown
    // still runs.
    void SetUp() override {
        cube_ = upload_mesh(renderer_.meshes, make_cuboid({1.2f, 1.2f, 1.2f}));
        quad_ = upload_mesh(renderer_.meshes, make_quad({1.6f, 1.6f}));
        target_ = upload_image(renderer_.textures, make_render_target(160));
        ASSERT_TRUE(cube_.is_valid() && quad_.is_valid() && target_.is_valid());
    }
    void TearDown() override {
        destroy_mesh(renderer_.meshes, cube_);
        destroy_mesh(renderer_.meshes, quad_);
        destroy_texture(renderer_.textures, target_);
    }

    // A camera at z = 6 looking down -z into the render target.
    CameraView target_camera() const {
        CameraView camera;
        camera.world = glm::translate(glm::mat4(1.0f), {0, 0, 6});
        camera.target = target_;
        camera.clear_color = kClear;
        return camera;
    }

    // An empty target handle means the window. The frame needs at least one camera, and world
    // lookups on the returned picture go through the first one, so that must be the camera that
    // drew the target.
    Picture draw(const RenderFrame& frame, GpuTextureHandle target) {
        const glm::uvec2 window = physical_size(window_);
        render_frame(renderer_, frame, window);
        Picture picture;
        picture.pixels = read_pixels(renderer_, target, window);
        // 160 has to match the size SetUp gives to make_render_target; the aspect ratio below
        // depends on it.
        picture.size = target.is_valid() ? glm::uvec2(160) : window;
        const CameraView& camera = frame.cameras.front();
        picture.view_proj =
            projection_matrix(camera.projection, float(picture.size.x) / float(picture.size.y)) *
            glm::inverse(camera.world);
        return picture;
    }

    // Reads back as {26, 51, 77}: 0.1, 0.2 and 0.3 times 255 are 25.5, 51 and 76.5, rounded. Tests
    // look for these values where nothing was drawn.
    static inline const Color kClear = Color::srgb(0.1f, 0.2f, 0.3f);
    GpuMeshHandle cube_, quad_;
    GpuTextureHandle target_;
};

// One scene: a cube lit from +x, an unlit quad, and a half-transparent quad in front of an opaque one.
TEST_F(RendererTest, scene_rendered_to_an_image_reads_back_as_lit) {
    RenderFrame frame;
    StandardMaterial lit;
    lit.base_color = Color::srgb(0.8f, 0.8f, 0.8f);
    StandardMaterial flat;
    flat.unlit = true;
    flat.base_color = Color::srgb(0.8f, 0.2f, 0.3f);
    StandardMaterial behind;
    behind.unlit = true;
    behind.base_color = Color::srgb(0.0f, 0.0f, 1.0f);
    StandardMaterial glass;
    glass.unlit = true;
    glass.alpha_mode = AlphaMode::Blend;
    glass.base_color = Color::srgb(1.0f, 1.0f, 1.0f, 0.5f);
    frame.materials = {draw_material(lit), draw_material(flat), draw_material(behind), draw_material(glass)};
    // The second field indexes frame.materials, so the order of that list matters: 0 lit, 1 flat,
    // 2 behind, 3 glass.
    frame.items = {
        {cube_, 0, place({-1.4f, 1.0f, 0.0f}, 45.0f)},
        {quad_, 1, place({1.4f, 1.0f, 0.0f})},
        {quad_, 3, place({0.5f, -1.2f, 0.0f})},  // drawn first in the list, still blended over the blue
        {quad_, 2, place({-0.5f, -1.2f, -1.0f})},
    };
    // The direction is the way the light travels. It meets the turned +z face, normal (0.71, 0,
    // 0.71), at a cosine of about 0.83; for the -x face, normal (-0.71, 0, 0.71), the cosine is
    // about -0.55, which leaves only ambient light.
    frame.lights.directional =
        DirectionalLightView{DirectionalLight{Color::white(), 10000.0f}, {-1.0f, 0.0f, -0.2f}};
    frame.lights.ambient = AmbientLight{Color::white(), 100.0f};
    frame.cameras = {target_camera()};
    const Picture p = draw(frame, target_);

    expect_near(p.at({0, 0}), Rgba{26, 51, 77, 255}, 1, "clear colour in an empty corner");
    // Lights leave an unlit colour alone: 0.8, 0.2 and 0.3 times 255 give 204, 51 and 77.
    expect_near(p.at_world({1.4f, 1.0f, 0.0f}), Rgba{204, 51, 77, 255}, 1, "unlit colour");

    // Turned by 45 degrees, the cube shows its +z face on the right (towards the light) and its -x face on
    // the left (away from it).
    const Rgba lit_face = p.at_world({-1.4f + 0.3f, 1.0f, 0.6f});
    const Rgba dark_face = p.at_world({-1.4f - 0.3f, 1.0f, 0.6f});
    EXPECT_GT(lit_face.brightness(), dark_face.brightness() + 150);
    EXPECT_GT(dark_face.brightness(), 0) << "ambient light reaches the shaded face";

    const Rgba mixed = p.at_world({0.0f, -1.2f, 0.0f});  // glass over blue
    // Half of white over blue gives a red of about 128 when encoded values are blended. Blending
    // in linear light would give about 188, beyond the upper limit.
    EXPECT_GT(mixed.r, 90);
    EXPECT_LT(mixed.r, 170);
    EXPECT_GT(mixed.b, 240);
    const Rgba glass_over_clear = p.at_world({1.1f, -1.2f, 0.0f});
    // Over the bare clear colour the red is about 0.5 * 255 + 0.5 * 26 = 140, so both limits leave
    // a wide margin.
    EXPECT_GT(glass_over_clear.r, 26 + 60);
    EXPECT_LT(glass_over_clear.r, 230);
}

TEST_F(RendererTest, cull_mode_hides_or_shows_a_quad_seen_from_behind) {
    struct Case {
        CullMode cull;
        bool visible;
    };
    for (const Case c :
         {Case{CullMode::Back, false}, Case{CullMode::Front, true}, Case{CullMode::None, true}}) {
        StandardMaterial m;
        m.unlit = true;
        m.base_color = Color::srgb(1, 1, 0);
        m.cull_mode = c.cull;
        RenderFrame frame;
        frame.materials = {draw_material(m)};
        frame.items = {{quad_, 0, place({0, 0, 0}, 180.0f)}};
        frame.cameras = {target_camera()};
        const Rgba center = draw(frame, target_).at({80, 80});
        // The quad is yellow (red 255, blue 0) and the clear colour has red 26 and blue 77, so the
        // two thresholds tell them apart.
        EXPECT_EQ(center.r > 200 && center.b < 50, c.visible) << "cull mode " << int(c.cull);
    }
}

TEST_F(RendererTest, masked_material_cuts_out_below_its_cutoff) {
    StandardMaterial m;
    m.unlit = true;
    m.alpha_mode = AlphaMode::Mask;
    m.alpha_cutoff = 0.5f;
    m.base_color = Color::srgb(1, 0, 0, 0.4f);
    RenderFrame frame;
    frame.materials = {draw_material(m)};
    frame.items = {{quad_, 0, place({0, 0, 0})}};
    frame.cameras = {target_camera()};
    // Alpha 0.4 is under the cutoff of 0.5, so the fragment must vanish completely; a blended one
    // would tint the clear colour red.
    expect_near(draw(frame, target_).at({80, 80}), Rgba{26, 51, 77, 255}, 1, "masked out");
}

TEST_F(RendererTest, render_target_camera_draws_its_own_image_beside_the_window) {
    StandardMaterial m;
    m.unlit = true;
    m.base_color = Color::srgb(1, 1, 1);
    RenderFrame frame;
    frame.materials = {draw_material(m)};
    frame.items = {{cube_, 0, place({0, 0, 0})}};
    CameraView window_camera;
    window_camera.world = glm::translate(glm::mat4(1.0f), {0, 0, 20});
    window_camera.clear_color = Color::srgb(0, 1, 0);
    CameraView image_camera = target_camera();
    image_camera.order = -1;  // draws first although listed second
    frame.cameras = {window_camera, image_camera};

    const glm::uvec2 window = physical_size(window_);
    // One render_frame call has to fill both images, so the two read-backs below come from the
    // same frame.
    render_frame(renderer_, frame, window);
    EXPECT_EQ(renderer_.stats.views, 2u);
    const std::vector<std::uint8_t> on_window = read_pixels(renderer_, {}, window);
    const std::vector<std::uint8_t> in_image = read_pixels(renderer_, target_, window);
    ASSERT_EQ(in_image.size(), 160u * 160u * 4u);
    ASSERT_EQ(on_window.size(), std::size_t{window.x} * window.y * 4u);
    EXPECT_EQ(on_window[0], 0);
    EXPECT_EQ(on_window[1], 255);  // green clear colour of the window camera
    EXPECT_EQ(in_image[0], 26);    // the image camera's own clear colour
    // Near at z = 6 the cube fills the image's centre; far at z = 20 it is small on the window.
    const std::size_t centre = (80u * 160u + 80u) * 4u;
    // Pixel (80, 80) starts at byte (80 * 160 + 80) * 4 = 51520. Red is 255 on the white cube and
    // would be 26 on the clear colour.
    EXPECT_EQ(in_image[centre], 255);
    const std::size_t window_edge = (std::size_t{window.y} / 2 * window.x + window.x / 4) * 4u;
    EXPECT_EQ(on_window[window_edge + 1], 255)
        << "the window shows clear colour where the image shows the cube";
}

TEST_F(RendererTest, camera_with_a_destroyed_target_is_skipped) {
    GpuTextureHandle gone = upload_image(renderer_.textures, make_render_target(8));
    // The handle is kept after its texture is gone, so it is stale, not empty. An empty handle
    // stands for the window, and a stale one must not fall back to that.
    destroy_texture(renderer_.textures, gone);
    RenderFrame frame;
    CameraView camera;
    camera.target = gone;
    frame.cameras = {camera};
    EXPECT_TRUE(plan_frame(renderer_, frame, physical_size(window_)).views.empty());
    EXPECT_TRUE(read_pixels(renderer_, gone, physical_size(window_)).empty());
}

TEST_F(RendererTest, replaced_fragment_stage_keeps_the_standard_vertex_path) {
    std::string error;
    // The source holds only main(); the output variable and the helper functions it uses are
    // supplied by add_standard_program.
    const GpuProgramHandle toon = add_standard_program(
        renderer_,
        "void main() { vec4 c = standard_base_color(); o_color = encode_output(c.rgb * 0.5, 1.0); }", error);
    ASSERT_TRUE(toon.is_valid()) << error;
    StandardMaterial m;
    m.base_color = Color::srgb(1, 1, 1);
    RenderFrame frame;
    frame.materials = {draw_material(m, {}, toon)};
    frame.items = {{quad_, 0, place({0, 0, 0})}};
    frame.cameras = {target_camera()};
    // The halving happens in linear light before encoding: 0.5 encodes to about 0.735, or 188.
    // Halving the encoded value would give 128.
    expect_near(draw(frame, target_).at({80, 80}), Rgba{188, 188, 188, 255}, 2, "half of white, encoded");

    EXPECT_FALSE(add_standard_program(renderer_, "void main() { o_color = nonsense; }", error).is_valid());
    EXPECT_NE(error.find("fragment"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
