/*
 * Checks shadows from the arithmetic up to the picture. The first tests need no GL: they fit a
 * cascade box around a camera's view, follow fixed points through its matrix, and ask which draw
 * items are worth drawing into the shadow map. The ShadowTest fixture then renders a cube over a
 * plane and compares ground brightness inside and outside the shadow. The last test spawns
 * entities in an app, updates it once and reads the resulting frame and renderer counters, which
 * ties the entity components to the settings used by the earlier tests.
 */
#include "engine/render/shadow.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/app.h"
#include "engine/render/render_plugin.h"
#include "engine/transform/transform.h"
#include "render/gl_test_context.h"
#include "render/picture.h"

namespace engine {
namespace {

using testing::GlTest;
using testing::Picture;
using testing::Rgba;

// lookAt gives the world-to-view matrix, while cameras store their place in the world, hence the
// inverse. The line of sight must not run parallel to the y axis, as the up vector would then
// leave the sideways direction undefined.
glm::mat4 camera_at(glm::vec3 eye, glm::vec3 target) {
    return glm::inverse(glm::lookAt(eye, target, glm::vec3(0, 1, 0)));
}

// Where a world point falls on the shadow map, in texels.
glm::vec2 shadow_texel(const ShadowCascade& cascade, glm::vec3 world, std::uint32_t map_size) {
    // No division by w is needed because a directional light's box is projected without
    // perspective. The range -1 to 1 maps to 0 to map_size, so a clip x of 0 lands on texel 512 of
    // a 1024 map.
    const glm::vec4 clip = cascade.view_proj * glm::vec4(world, 1.0f);
    return (glm::vec2(clip) * 0.5f + 0.5f) * static_cast<float>(map_size);
}

// --- cascade fitting ---

TEST(ShadowCascade, holds_the_view_between_minimum_and_maximum_distance) {
    struct Case {
        const char* name;
        float fov_y;
        float aspect;
        CascadeShadowConfig config;
    };
    const Case cases[] = {
        {"wide screen, long range", 0.785f, 16.0f / 9.0f, {0.1f, 90.0f}},
        {"square preview", 0.6f, 1.0f, {0.1f, 20.0f}},
        {"very wide view: the sphere sits on the far cap", 2.2f, 2.0f, {0.5f, 30.0f}},
    };
    // The camera is tilted and the light slanted, so neither lines up with the world axes and a
    // mix-up of spaces would push corners out of the box.
    const glm::mat4 camera = camera_at({3, 10, 12}, {0, 0, 0});
    const glm::vec3 light = glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
    for (const Case& c : cases) {
        const ShadowCascade cascade =
            fit_cascade(camera, {c.fov_y, 0.1f, 1000.0f}, c.aspect, light, c.config, 1024);
        const float tan_y = std::tan(c.fov_y * 0.5f);
        // Four corners at each of the two distances bound the visible slice. Box and slice are
        // both convex, so if these eight points are inside, everything between them is too.
        for (const float d : {c.config.minimum_distance, c.config.maximum_distance}) {
            for (const glm::vec2 corner :
                 {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
                // In view space the camera looks along -z, and half the view's height at distance
                // d is tan_y * d. For the square preview tan(0.3) is about 0.309, so the far
                // corners sit at x and y of 6.19 either way and z = -20.
                const glm::vec3 local(corner.x * tan_y * c.aspect * d, corner.y * tan_y * d, -d);
                const glm::vec4 clip = cascade.view_proj * camera * glm::vec4(local, 1.0f);
                for (int axis = 0; axis < 3; ++axis) {
                    // Depth is checked along with x and y, since a point outside the depth range
                    // has no usable shadow comparison. The extra 0.0001 absorbs float rounding.
                    EXPECT_LE(std::abs(clip[axis]), 1.0001f)
                        << c.name << ", distance " << d << ", axis " << axis;
                }
            }
        }
        // The box is two radii wide and is spread over the 1024 texels of the map.
        EXPECT_FLOAT_EQ(cascade.texel_size, 2.0f * cascade.radius / 1024.0f) << c.name;
    }
}

TEST(ShadowCascade, shadow_texels_stay_put_while_the_camera_moves_and_turns) {
    constexpr std::uint32_t kMap = 2048;
    const PerspectiveProjection projection;
    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, -1.0f, -0.7f));
    const glm::vec3 ground_point(4.3f, 0.0f, -7.9f);
    const ShadowCascade first =
        fit_cascade(camera_at({0, 12, 20}, {0, 0, 0}), projection, 16.0f / 9.0f, light, {}, kMap);
    const glm::vec2 first_texel = shadow_texel(first, ground_point, kMap);

    // Counts the steps on which the box did not move at all. Without it, a box that shifted by a
    // whole texel each time would still pass the checks in the loop.
    int unchanged_origins = 0;
    for (int step = 1; step <= 200; ++step) {
        // Sub-texel steps: the cascade's texels are about 0.075 units wide here.
        const glm::vec3 eye =
            glm::vec3(0, 12, 20) + glm::vec3(0.011f, 0.003f, -0.007f) * static_cast<float>(step);
        const float turn = 0.002f * static_cast<float>(step);
        const glm::mat4 camera = camera_at(eye, eye + glm::vec3(std::sin(turn), -0.6f, -std::cos(turn)));
        const ShadowCascade cascade = fit_cascade(camera, projection, 16.0f / 9.0f, light, {}, kMap);
        // Compared exactly, because the radius must come from the projection and distances alone
        // and not from where the camera is. The slightest change of size would rescale the texels
        // and make shadow edges crawl.
        ASSERT_EQ(cascade.radius, first.radius) << "the box never changes size";
        ASSERT_EQ(cascade.texel_size, first.texel_size);

        // The box moves in whole texels, so a fixed point keeps its place within its texel.
        const glm::vec2 moved = shadow_texel(cascade, ground_point, kMap) - first_texel;
        // Only the fraction matters: a shift of 12.004 texels passes, one of 12.3 fails because
        // the point would then sample a different part of its texel.
        EXPECT_NEAR(moved.x, std::round(moved.x), 0.01f) << "step " << step;
        EXPECT_NEAR(moved.y, std::round(moved.y), 0.01f) << "step " << step;

        // The same view direction seen from one step earlier. Keeping the turn equal means that
        // the difference between the two boxes comes from the move alone.
        const ShadowCascade before =
            fit_cascade(camera_at(eye - glm::vec3(0.011f, 0.003f, -0.007f),
                                  eye - glm::vec3(0.011f, 0.003f, -0.007f) +
                                      glm::vec3(std::sin(turn), -0.6f, -std::cos(turn))),
                        projection, 16.0f / 9.0f, light, {}, kMap);
        // Dividing by the texel size turns the difference of the origins from world units into
        // texels.
        const glm::vec2 jump = (cascade.origin - before.origin) / cascade.texel_size;
        EXPECT_LE(std::abs(jump.x), 1.001f) << "a sub-texel move shifts the box by at most one texel";
        EXPECT_LE(std::abs(jump.y), 1.001f);
        if (cascade.origin == before.origin) ++unchanged_origins;
    }
    // A step is about 0.0134 long, under a fifth of a 0.075 texel, so crossing into the next texel
    // is rare on either axis. Demanding 100 unchanged steps out of 200 leaves ample room.
    EXPECT_GT(unchanged_origins, 100) << "most sub-texel moves leave the snapped origin where it was";
}

// --- caster selection ---

TEST(ShadowCasters, leave_out_see_through_marked_custom_and_far_away_items) {
    GpuMeshes meshes;
    // Only the bounding box is filled in, as caster selection works on the CPU and this test has
    // no GL context.
    const GpuMeshHandle unit_box = meshes.insert(GpuMesh{.aabb = {glm::vec3(-0.5f), glm::vec3(0.5f)}});
    std::vector<DrawMaterial> materials(3);
    materials[1].alpha_mode = AlphaMode::Blend;
    // Zero is enough to mark the material as custom; the expected list below leaves its item out.
    materials[2].custom = 0;
    const glm::mat4 camera = camera_at({0, 10, 10}, {0, 0, 0});
    // With the light pointing straight down, height alone decides what lies nearer the light than
    // the box, which is what items 6 and 7 rely on.
    const ShadowCascade cascade =
        fit_cascade(camera, {}, 1.0f, {0, -1, 0}, CascadeShadowConfig{0.1f, 20.0f}, 1024);

    const auto at = [](glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); };
    std::vector<DrawItem> items = {
        {unit_box, 0, at({0, 0, 0})},         // 0 casts
        {unit_box, 1, at({1, 0, 0})},         // 1 blended
        {unit_box, 2, at({2, 0, 0})},         // 2 custom material
        {unit_box, 0, at({500, 0, 0})},       // 3 far beside the cascade
        {unit_box, 0, at({500, 0, 0})},       // 4 same, but skinned: always kept
        {unit_box, 0, at({0, 0, 1})},         // 5 marked as no caster
        {unit_box, 0, at({0, 300, 0})},       // 6 high above: nearer the light than the box, kept
        {unit_box, 0, at({0, -300, 0})},      // 7 far below the box: nothing to shadow there
        {GpuMeshHandle{}, 0, at({0, 0, 0})},  // 8 mesh gone
    };
    // The stored bounds describe the mesh before its joints move it, so they cannot show that a
    // skinned item is out of reach.
    items[4].joints = {0, 2};
    items[5].casts_shadow = false;
    const std::vector<std::uint32_t> casters = shadow_casters(items, materials, meshes, cascade);
    // The result holds positions in the item list, in list order, and not material or mesh
    // numbers.
    EXPECT_EQ(casters, (std::vector<std::uint32_t>{0, 4, 6}));
}

// --- the shadow on the picture ---

class ShadowTest : public GlTest {
  protected:
    void SetUp() override {
        cube_ = upload_mesh(renderer_.meshes, make_cuboid({1, 1, 1}));
        Mesh ground = make_quad({8, 8});
        ground_ = upload_mesh(renderer_.meshes, ground);
        target_ = upload_image(renderer_.textures, make_render_target(kSize));
        ASSERT_TRUE(cube_.is_valid() && ground_.is_valid() && target_.is_valid());
    }
    void TearDown() override {
        destroy_mesh(renderer_.meshes, cube_);
        destroy_mesh(renderer_.meshes, ground_);
        destroy_texture(renderer_.textures, target_);
    }

    // A cube hovering over a ground plane, the sun shining down at 45 degrees towards +x, the camera
    // straight above.
    RenderFrame scene() const {
        RenderFrame frame;
        StandardMaterial grey;
        grey.base_color = Color::srgb(0.7f, 0.7f, 0.7f);
        // The plane is compared at several points, which only works if its brightness does not
        // depend on the viewing angle.
        grey.perceptual_roughness = 1.0f;  // matte: no highlight that moves across the ground
        frame.materials = {draw_material(grey)};
        // The quad faces +z when made; turning it by -90 degrees about x makes it face up. Keep
        // the ground at index 0 and the cube at index 1, since the no-shadow cases change them by
        // position.
        frame.items = {
            {ground_, 0, glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0))},
            {cube_, 0, glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 0))},
        };
        DirectionalLight sun{Color::white(), 10000.0f};
        sun.shadows_enabled = true;
        frame.lights.directional = DirectionalLightView{sun, glm::normalize(glm::vec3(1, -1, 0))};
        frame.lights.ambient = AmbientLight{Color::white(), 300.0f};
        CameraView camera;
        // The eye is 0.01 off the vertical. Exactly overhead, the line of sight would be parallel
        // to the up vector and lookAt would divide by zero.
        camera.world = glm::inverse(glm::lookAt(glm::vec3(0, 9, 0.01f), glm::vec3(0), glm::vec3(0, 1, 0)));
        camera.target = target_;
        frame.cameras = {camera};
        return frame;
    }

    static constexpr std::uint32_t kSize = 200;
    // The cube's shadow falls 0 to 2 units towards +x of the point under it; the other side stays lit.
    static constexpr glm::vec3 kInShadow{1.3f, 0.0f, 0.0f};
    // Neither sample point is hidden behind the cube: seen from 9 units up, its top edge at height
    // 1.5 covers the ground only out to 0.5 * 9 / 7.5 = 0.6.
    static constexpr glm::vec3 kInLight{-1.5f, 0.0f, 0.0f};
    GpuMeshHandle cube_, ground_;
    GpuTextureHandle target_;
};

TEST_F(ShadowTest, cube_darkens_the_ground_where_its_shadow_falls) {
    const Picture p = testing::draw_picture(renderer_, scene(), target_, kSize);
    const Rgba shadowed = p.at_world(kInShadow);
    const Rgba lit = p.at_world(kInLight);
    EXPECT_GT(lit.brightness(), shadowed.brightness() + 150)
        << "lit " << lit.brightness() << ", shadowed " << shadowed.brightness();
    EXPECT_GT(shadowed.brightness(), 0) << "ambient light still reaches the shadow";
    EXPECT_GT(renderer_.stats.shadow_draws, 0u);
    // No acne: the lit ground is evenly lit across the picture.
    EXPECT_NEAR(p.at_world({-2.5f, 0, 2.5f}).brightness(), lit.brightness(), 6);
    // This point is on the shadow's side in x but far from it in z, as the shadow is only as wide
    // as the cube, from -0.5 to 0.5.
    EXPECT_NEAR(p.at_world({2.8f, 0, -2.8f}).brightness(), lit.brightness(), 6);
}

TEST_F(ShadowTest, no_shadow_without_caster_receiver_or_shadowed_sun) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(RenderFrame&);
    };
    const Case cases[] = {
        {"cube marked as no caster", [](RenderFrame& f) { f.items[1].casts_shadow = false; }},
        {"ground marked as no receiver", [](RenderFrame& f) { f.items[0].receives_shadow = false; }},
        {"sun without shadows", [](RenderFrame& f) { f.lights.directional->light.shadows_enabled = false; }},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps one change from carrying over into the next, so each
        // condition is shown to be sufficient by itself.
        RenderFrame frame = scene();
        c.change(frame);
        const Picture p = testing::draw_picture(renderer_, frame, target_, kSize);
        EXPECT_NEAR(p.at_world(kInShadow).brightness(), p.at_world(kInLight).brightness(), 6) << c.name;
    }
}

TEST(RenderPluginShadows, light_and_mesh_entities_carry_their_shadow_settings_into_the_frame) {
    testing::HiddenRenderApp hidden(64, 64);
    App& app = hidden.app;
    World& world = app.world();
    const Handle<Mesh> cube = world.resource_mut<Assets<Mesh>>().add(make_cuboid({1, 1, 1}));
    const Handle<StandardMaterial> grey =
        world.resource_mut<Assets<StandardMaterial>>().add(StandardMaterial{});
    DirectionalLight sun;
    sun.shadows_enabled = true;
    sun.shadow_depth_bias = 0.05f;
    world.spawn(sun, CascadeShadowConfig{0.5f, 40.0f}, Transform{});
    world.spawn(Camera{}, Transform::from_xyz(0, 0, 5));
    world.spawn(Mesh3d{cube}, MeshMaterial3d{grey}, Transform{});
    world.spawn(Mesh3d{cube}, MeshMaterial3d{grey}, Transform{}, NotShadowCaster{});
    world.spawn(Mesh3d{cube}, MeshMaterial3d{grey}, Transform{}, NotShadowReceiver{});
    // One update has to carry the components into the frame and also draw it, as both the frame
    // and the renderer's counters are read afterwards.
    app.update();

    const RenderFrame& frame = world.resource<RenderContext>().frame;
    ASSERT_TRUE(frame.lights.directional.has_value());
    EXPECT_TRUE(frame.lights.directional->light.shadows_enabled);
    EXPECT_EQ(frame.lights.directional->light.shadow_depth_bias, 0.05f);
    EXPECT_EQ(frame.lights.directional->cascade.maximum_distance, 40.0f);
    // The flags add up as 0 or 1. Of three cubes one does not cast and another does not receive,
    // which leaves two of each.
    int casters = 0, receivers = 0;
    for (const DrawItem& item : frame.items) {
        casters += item.casts_shadow;
        receivers += item.receives_shadow;
    }
    EXPECT_EQ(frame.items.size(), 3u);
    EXPECT_EQ(casters, 2);
    EXPECT_EQ(receivers, 2);
    const Renderer& renderer = world.resource<RenderContext>().renderer;
    // Matches the caster count: the cubes stand at the origin, 5 units from the camera and within
    // the 40-unit cascade, so none is dropped for distance.
    EXPECT_EQ(renderer.stats.shadow_draws, 2u);
    EXPECT_GT(renderer.timings.cpu_us[static_cast<std::size_t>(RenderPass::Shadow)], 0.0)
        << "the pass is timed";
}

}  // namespace
}  // namespace engine
