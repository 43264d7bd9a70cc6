/*
 * Runs the render plugin in a hidden window and checks what reaches the GPU. Each drawing test
 * adds assets, spawns cameras and mesh entities, and calls `app.update()`, which collects the
 * visible items into the RenderContext's frame, uploads assets and draws; the test then reads
 * pixels back or inspects the frame and its counters. Upload limits and culling carry state from
 * one frame to the next, so those tests depend on the exact number of updates. The last test works
 * on a bare World, without a window.
 */
#include "engine/render/render_plugin.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "ecs/test_helpers.h"
#include "engine/app/app.h"
#include "engine/render/render_layers.h"
#include "engine/time/diagnostics.h"
#include "engine/transform/transform.h"
#include "engine/transform/visibility.h"
#include "render/gl_test_context.h"

namespace engine {
namespace {

TEST(RenderPlugin, draws_mesh_entities_from_camera_entities_into_an_image) {
    testing::HiddenRenderApp hidden;
    App& app = hidden.app;
    World& world = app.world();

    const Handle<Image> target = world.resource_mut<Assets<Image>>().add(make_render_target(64));
    // Not const, because the test later drops this handle to let the mesh be released.
    Handle<Mesh> cube = world.resource_mut<Assets<Mesh>>().add(make_cuboid({2, 2, 2}));
    StandardMaterial red;
    red.unlit = true;
    red.base_color = Color::srgb(1, 0, 0);
    const Handle<StandardMaterial> material = world.resource_mut<Assets<StandardMaterial>>().add(red);

    Camera camera;
    camera.target = target;
    camera.clear_color = Color::srgb(0, 0, 1);
    world.spawn(camera, Transform::from_xyz(0, 0, 5));
    world.spawn(Mesh3d{cube}, MeshMaterial3d{material}, Transform{});
    // Hidden in front of the camera: would cover the red cube if drawn.
    world.spawn(Mesh3d{cube}, MeshMaterial3d{material}, Transform::from_xyz(-1, 0, 2), Visibility::Hidden);
    // A fresh handle that names no stored material, so this entity has nothing to be drawn with.
    world.spawn(Mesh3d{cube}, MeshMaterial3d{Handle<StandardMaterial>::make_new()},
                Transform::from_xyz(0, 2, 0));
    app.update();

    RenderContext& context = world.resource_mut<RenderContext>();
    EXPECT_EQ(context.frame.items.size(), 1u) << "hidden and material-less entities are not drawn";
    const GpuTextureHandle gpu_target = context.images.at(target.id()).handle;
    // The empty size asks for the whole target, as the byte count below confirms.
    const std::vector<std::uint8_t> pixels = read_pixels(context.renderer, gpu_target, {});
    ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
    // Row 32, column 32, four bytes per texel: (32 * 64 + 32) * 4 = 8320 is the red byte of the
    // centre texel.
    const std::size_t centre = (32u * 64u + 32u) * 4u;
    EXPECT_EQ(pixels[centre], 255);
    EXPECT_EQ(pixels[centre + 2], 0);
    // Index 2 is the blue byte of the first texel.
    EXPECT_EQ(pixels[2], 255) << "corner keeps the camera's clear colour";

    // A released mesh asset frees its GPU copy.
    std::vector<Entity> drawn;
    // Entities are gathered first and despawned afterwards, because despawning during the query
    // would change the storage being walked.
    for (auto [e, mesh] : world.query<Entity, const Mesh3d&>()) drawn.push_back(e);
    for (const Entity e : drawn) world.despawn(e);
    // The id must be taken before the handle is cleared, as it is the key for the lookup at the
    // end. The entities' handles are already gone by then, so clearing this one leaves the mesh
    // unused and `release_unused` can drop it; the next update then removes the GPU copy.
    const AssetId cube_id = cube.id();
    cube = {};
    world.resource_mut<Assets<Mesh>>().release_unused();
    app.update();
    EXPECT_FALSE(world.resource<RenderContext>().meshes.contains(cube_id));
}

TEST(RenderPlugin, a_camera_draws_into_an_upright_render_target_with_its_aspect) {
    testing::HiddenRenderApp hidden;
    App& app = hidden.app;
    World& world = app.world();
    // Taller than wide, unlike the 320 x 240 window, so that using the window's aspect would show:
    // with 4/3 in place of 3/4, the cube would measure only 9/16 as wide as it is high.
    constexpr std::uint32_t kWidth = 48, kHeight = 64;
    const Handle<Image> target = world.resource_mut<Assets<Image>>().add(make_render_target(kWidth, kHeight));
    StandardMaterial red;
    red.unlit = true;
    red.base_color = Color::srgb(1, 0, 0);
    Camera camera;
    camera.target = target;
    camera.clear_color = Color::srgb(0, 0, 1);
    world.spawn(camera, Transform::from_xyz(0, 0, 6));
    world.spawn(Mesh3d{world.resource_mut<Assets<Mesh>>().add(make_cuboid({1, 1, 1}))},
                MeshMaterial3d{world.resource_mut<Assets<StandardMaterial>>().add(red)}, Transform{});
    app.update();

    RenderContext& context = world.resource_mut<RenderContext>();
    const std::vector<std::uint8_t> pixels =
        read_pixels(context.renderer, context.images.at(target.id()).handle, {});
    ASSERT_EQ(pixels.size(), std::size_t{kWidth} * kHeight * 4u);
    const auto red_at = [&](std::uint32_t x, std::uint32_t y) {
        // The clear colour has no red, so a full red byte marks the cube.
        return pixels[(y * kWidth + x) * 4u] == 255;
    };
    // Counts the cube's texels along the middle row and the middle column; each true adds 1.
    std::uint32_t across = 0, down = 0;
    for (std::uint32_t x = 0; x < kWidth; ++x) across += red_at(x, kHeight / 2);
    for (std::uint32_t y = 0; y < kHeight; ++y) down += red_at(kWidth / 2, y);
    // Guards the comparison below, which an image without a cube would pass with 0 against 0.
    EXPECT_GT(across, 2u);
    EXPECT_NEAR(static_cast<double>(across), static_cast<double>(down), 1.0) << "a square face stays square";
    EXPECT_FALSE(red_at(0, 0)) << "the corner keeps the clear colour";
}

TEST(RenderPlugin, extended_material_replaces_only_the_fragment_stage) {
    testing::HiddenRenderApp hidden;
    App& app = hidden.app;
    World& world = app.world();

    const Handle<Image> target = world.resource_mut<Assets<Image>>().add(make_render_target(64));
    const Handle<Mesh> quad = world.resource_mut<Assets<Mesh>>().add(make_quad({1, 1}));
    auto& shaders = world.resource_mut<Assets<Shader>>();
    // The source holds only `main`; `o_color` and `encode_output` have to come from what the
    // renderer puts around it.
    const Handle<Shader> green =
        shaders.add(Shader{"void main() { o_color = encode_output(vec3(0, 1, 0), 1.0); }"});
    // `missing` is declared nowhere, so this stage cannot compile.
    const Handle<Shader> broken = shaders.add(Shader{"void main() { o_color = missing; }"});
    StandardMaterial red;
    red.unlit = true;
    red.base_color = Color::srgb(1, 0, 0);
    auto& extended = world.resource_mut<Assets<ExtendedMaterial>>();
    // Both materials extend the same red base, so green can come only from the replaced stage and
    // red only from the standard one.
    const Handle<ExtendedMaterial> toon = extended.add(ExtendedMaterial{red, green});
    const Handle<ExtendedMaterial> fallback = extended.add(ExtendedMaterial{red, broken});

    Camera camera;
    camera.target = target;
    world.spawn(camera, Transform::from_xyz(0, 0, 2));
    // The quads fill the left and right halves of the image.
    world.spawn(Mesh3d{quad}, ExtendedMaterial3d{toon}, Transform::from_xyz(-0.5f, 0, 0));
    world.spawn(Mesh3d{quad}, ExtendedMaterial3d{fallback}, Transform::from_xyz(0.5f, 0, 0));
    app.update();

    RenderContext& context = world.resource_mut<RenderContext>();
    const std::vector<std::uint8_t> pixels =
        read_pixels(context.renderer, context.images.at(target.id()).handle, {});
    ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
    // Points at the four bytes of one texel. Columns 20 and 44 lie in the left and right halves of
    // the 64 texel row, away from the seam between the quads.
    const auto pixel = [&](std::size_t x, std::size_t y) { return &pixels[(y * 64u + x) * 4u]; };
    EXPECT_EQ(pixel(20, 32)[0], 0);
    EXPECT_EQ(pixel(20, 32)[1], 255) << "the replaced stage, over the standard vertex path";
    EXPECT_EQ(pixel(44, 32)[0], 255) << "a shader that does not build falls back to the standard stage";
    EXPECT_EQ(pixel(44, 32)[1], 0);
}

TEST(RenderPlugin, uploads_beyond_the_frame_budget_wait_and_a_changed_mesh_keeps_its_old_copy_meanwhile) {
    testing::HiddenRenderApp hidden;
    App& app = hidden.app;
    World& world = app.world();
    // One byte: each frame sends exactly one mesh, whatever its size.
    world.resource_mut<RenderContext>().upload_bytes_per_frame = 1;
    StandardMaterial white;
    white.unlit = true;
    const Handle<StandardMaterial> material = world.resource_mut<Assets<StandardMaterial>>().add(white);
    world.spawn(Camera{}, Transform::from_xyz(0, 0, 8));
    std::vector<Handle<Mesh>> meshes;
    for (int i = 0; i < 3; ++i) {
        meshes.push_back(world.resource_mut<Assets<Mesh>>().add(make_cuboid({1, 1, 1})));
        world.spawn(Mesh3d{meshes.back()}, MeshMaterial3d{material}, Transform::from_xyz(float(i) - 1, 0, 0));
    }
    // A reference to the live resource, so the checks after each update read that frame's values.
    const auto& context = world.resource<RenderContext>();
    // After the first frame 1 mesh is drawn and 2 wait, then 2 and 1, then 3 and 0.
    for (std::size_t frame = 1; frame <= 3; ++frame) {
        app.update();
        EXPECT_EQ(context.frame.items.size(), frame) << "only meshes with a GPU copy are drawn";
        EXPECT_EQ(context.uploads_waiting, 3 - frame);
    }

    // Returns the entry by value, so `second_before` is a snapshot that later uploads do not
    // alter.
    const auto copy_of = [&](const Handle<Mesh>& mesh) { return context.meshes.at(mesh.id()); };
    // Moves one vertex in place. The asset keeps its id, so only its version can tell that the GPU
    // copy is out of date. A failed ASSERT here leaves the lambda but not the test.
    const auto nudge = [&](const Handle<Mesh>& mesh) {
        Mesh* changed = world.resource_mut<Assets<Mesh>>().get_mut(mesh);
        ASSERT_NE(changed, nullptr);
        changed->positions.front().x += 0.1f;
    };
    const GpuCopy<GpuMeshHandle> second_before = copy_of(meshes[1]);
    nudge(meshes[0]);
    nudge(meshes[1]);
    // Two meshes changed but the budget covers one: the first is sent, the second waits, and all
    // three are still drawn.
    app.update();
    EXPECT_EQ(context.frame.items.size(), 3u);
    EXPECT_EQ(context.uploads_waiting, 1u);
    EXPECT_EQ(copy_of(meshes[1]).handle, second_before.handle) << "drawn from its old copy while it waits";
    EXPECT_EQ(copy_of(meshes[1]).version, second_before.version);
    app.update();
    EXPECT_EQ(context.uploads_waiting, 0u);
    // The second update sends the waiting mesh, and its copy catches up with the asset's version.
    EXPECT_EQ(copy_of(meshes[1]).version, world.resource<Assets<Mesh>>().version(meshes[1].id()));

    // Without a limit everything goes at once.
    world.resource_mut<RenderContext>().upload_bytes_per_frame = SIZE_MAX;
    // Three changes at once, where the one-byte budget would have needed three frames.
    for (auto& mesh : meshes) nudge(mesh);
    app.update();
    EXPECT_EQ(context.uploads_waiting, 0u);
    for (auto& mesh : meshes)
        EXPECT_EQ(copy_of(mesh).version, world.resource<Assets<Mesh>>().version(mesh.id()));
}

TEST(RenderPlugin, trees_whose_sphere_no_view_reaches_are_culled_from_the_next_frame_on) {
    testing::HiddenRenderApp hidden;
    App& app = hidden.app;
    World& world = app.world();
    const Handle<Mesh> cube = world.resource_mut<Assets<Mesh>>().add(make_cuboid({1, 1, 1}));
    const Handle<StandardMaterial> white =
        world.resource_mut<Assets<StandardMaterial>>().add(StandardMaterial{});
    const Entity camera = world.spawn(Camera{}, Transform::from_xyz(0, 0, 5));  // looks along -Z
    // Builds a root that carries the culling sphere and a child that carries the mesh, so a culled
    // root has to take its child out of the frame too.
    const auto tree = [&](glm::vec3 at, float radius) {
        const Entity root =
            world.spawn(Transform::from_translation(at), Visibility::Inherited, SubtreeCulling{radius});
        world.add_child(root, world.spawn(Mesh3d{cube}, MeshMaterial3d{white},
                                          Transform::from_xyz(0, 0.5f, 0), Visibility::Inherited));
        return root;
    };
    const Entity in_view = tree({0, 0, 0}, 1.0f);
    const Entity behind = tree({0, 0, 20}, 1.0f);
    // The centre is 15 units behind the camera at z = 5, but a radius of 30 extends the sphere to
    // z = -10. The same place with radius 1 ends at z = 19 and stays out of view.
    const Entity reaching = tree({0, 0, 20}, 30.0f);  // behind the camera, but its sphere reaches in front
    const auto culled = [&](Entity e) { return testing::component<SubtreeCulling>(world, e).culled; };
    const auto& items = world.resource<RenderContext>().frame.items;

    // The flag found in one frame takes effect in the next: this update still draws all three
    // trees while marking `behind`, and the following one draws two.
    app.update();
    EXPECT_EQ(items.size(), 3u) << "drawn in the frame that finds them out of view";
    EXPECT_FALSE(culled(in_view));
    EXPECT_TRUE(culled(behind));
    EXPECT_FALSE(culled(reaching));
    app.update();
    EXPECT_EQ(items.size(), 2u);

    // Coming back has the same delay: this update clears the flag but still draws two items, and
    // the next draws three.
    world.get_mut<Transform>(behind)->translation = {1, 0, 0};
    app.update();
    EXPECT_EQ(items.size(), 2u) << "back in view from the next frame";
    EXPECT_FALSE(culled(behind));
    app.update();
    EXPECT_EQ(items.size(), 3u);
    world.get_mut<Transform>(behind)->translation = {0, 0, 20};
    app.update();
    // The check at the end, that the flag clears when no view is left, means something only if it
    // was set before.
    ASSERT_TRUE(culled(behind));

    // Beside the view, under a shadowed sun shining along -X: a shadow that reaches far enough keeps it.
    DirectionalLight sun;
    sun.shadows_enabled = true;
    // A quarter turn about +Y takes the light's -Z direction to -X.
    world.spawn(sun, Transform::from_rotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0))));
    const Entity beside = tree({30, 0, 0}, 1.0f);
    // The second value is how far the shadow reaches: 40 units along -X from x = 30 ends at x =
    // -10, crossing the view around x = 0. `beside` stands at the same place without that reach
    // and is culled. This root has no mesh, as only its flag is checked.
    const Entity casting = world.spawn(Transform::from_xyz(30, 0, 0), SubtreeCulling{1.0f, 40.0f});
    app.update();
    EXPECT_TRUE(culled(beside));
    EXPECT_FALSE(culled(casting));

    world.despawn(camera);
    app.update();
    EXPECT_FALSE(culled(behind)) << "without a view nothing is culled";
}

TEST(RenderPlugin, pass_timings_reach_the_diagnostics_store) {
    testing::HiddenRenderApp hidden;
    App& app = hidden.app;
    app.add_plugins(render_diagnostics_plugin);
    World& world = app.world();
    StandardMaterial glass;
    // Blending sends the cube to the transparent pass, so that pass has something to draw and
    // time.
    glass.alpha_mode = AlphaMode::Blend;
    world.spawn(Camera{}, Transform::from_xyz(0, 0, 5));
    world.spawn(Mesh3d{world.resource_mut<Assets<Mesh>>().add(make_cuboid({1, 1, 1}))},
                MeshMaterial3d{world.resource_mut<Assets<StandardMaterial>>().add(glass)}, Transform{});

    const auto has_values = [&](std::string_view path) {
        // The path may not be registered yet, or may be registered without a measurement; both
        // count as having no value.
        const Diagnostic* d = world.resource_mut<DiagnosticsStore>().find(path);
        return d && d->latest().has_value();
    };
    // GPU results are read without waiting, so they may take a few frames.
    for (int i = 0; i < 100 && !has_values("render/transparent/elapsed_gpu"); ++i) {
        app.update();
        // Blocks until the GPU has finished the frame, so its timer results can be ready for the
        // next update to collect.
        glFinish();
    }
    for (const char* path : {"render/opaque/elapsed_cpu", "render/transparent/elapsed_cpu",
                             "render/opaque/elapsed_gpu", "render/transparent/elapsed_gpu"}) {
        EXPECT_TRUE(has_values(path)) << path;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RenderLayers, each_camera_draws_only_its_layers_and_a_layered_tree_passes_its_layers_down) {
    testing::HiddenRenderApp hidden;
    App& app = hidden.app;
    World& world = app.world();
    auto& images = world.resource_mut<Assets<Image>>();
    const Handle<Image> world_view = images.add(make_render_target(32));
    const Handle<Image> stage_view = images.add(make_render_target(32));
    const Handle<Mesh> cube = world.resource_mut<Assets<Mesh>>().add(make_cuboid({2, 2, 2}));
    auto unlit = [&](Color colour) {
        StandardMaterial m;
        m.unlit = true;
        m.base_color = colour;
        return world.resource_mut<Assets<StandardMaterial>>().add(m);
    };
    const Handle<StandardMaterial> green = unlit(Color::srgb(0, 1, 0));
    const Handle<StandardMaterial> red = unlit(Color::srgb(1, 0, 0));

    // The world's cube on the default layer, and a stage's cube nearer the cameras, two levels below the
    // root that puts them on layer 1; a sun with shadows that only the world's camera pays for.
    world.spawn(Mesh3d{cube}, MeshMaterial3d{green}, Transform{});
    // Only this root names a layer. The holder and the cube below it have no RenderLayers, so the
    // mask must travel down two levels to reach the cube.
    const Entity stage = world.spawn(Transform::from_xyz(0, 0, 2), RenderLayers{1u << 1});
    const Entity holder = world.spawn(Transform{});
    world.add_child(stage, holder);
    world.add_child(holder,
                    world.spawn(Mesh3d{cube}, MeshMaterial3d{red}, Transform::from_scale(glm::vec3(0.5f))));
    DirectionalLight sun;
    sun.shadows_enabled = true;
    world.spawn(sun, Transform::from_xyz(0, 10, 0).look_at({0, 0, 0}, {0, 0, -1}));
    Camera world_camera;
    world_camera.target = world_view;
    world_camera.clear_color = Color::srgb(0, 0, 1);
    world.spawn(world_camera, Transform::from_xyz(0, 0, 8));
    // A copy keeps the clear colour and placement the same, so the two images differ only through
    // the target, layers, shadows and order set below.
    Camera stage_camera = world_camera;
    stage_camera.target = stage_view;
    stage_camera.layers = 1u << 1;
    stage_camera.shadows = false;
    // A lower order draws earlier, which makes this camera `views[0]` in the plan below although
    // it was spawned second.
    stage_camera.order = -1;
    world.spawn(stage_camera, Transform::from_xyz(0, 0, 8));
    app.update();

    // The holder shows the step in between: it received the stage's mask without having layers of
    // its own.
    EXPECT_EQ(world.get<InheritedRenderLayers>(holder)->mask, 1u << 1);
    RenderContext& context = world.resource_mut<RenderContext>();
    auto centre = [&](const Handle<Image>& image) {
        const std::vector<std::uint8_t> pixels =
            read_pixels(context.renderer, context.images.at(image.id()).handle, {});
        // Row 16, column 16 of a 32 texel wide image: (16 * 32 + 16) * 4 = 2176.
        const std::size_t at = (16u * 32u + 16u) * 4u;
        return glm::ivec3(pixels[at], pixels[at + 1], pixels[at + 2]);
    };
    EXPECT_EQ(centre(world_view), glm::ivec3(0, 255, 0)) << "the stage's nearer cube is not in the world";
    EXPECT_EQ(centre(stage_view), glm::ivec3(255, 0, 0)) << "the stage sees its own cube";

    // Plans the frame just drawn once more, to inspect each camera's shadow choice and casters,
    // which the pixels do not show.
    const FramePlan plan = plan_frame(context.renderer, context.frame, {64, 64});
    ASSERT_EQ(plan.views.size(), 2u);
    EXPECT_FALSE(plan.views[0].shadow) << "the stage camera draws first and casts no shadow map";
    // Must hold before the casters are read, as they matter only for a view with a shadow map.
    ASSERT_TRUE(plan.views[1].shadow);
    for (const std::uint32_t i : plan.views[1].shadow_casters)
        EXPECT_EQ(context.frame.items[i].layers, kDefaultRenderLayers) << "only the world's items cast";
}

TEST(RenderLayers, a_descendant_with_layers_of_its_own_keeps_them) {
    // Propagation needs only the entity tree, so the test calls it directly, with no app or GL
    // context.
    World world;
    const Entity root = world.spawn(RenderLayers{1u << 2});
    const Entity own = world.spawn(RenderLayers{1u << 3});
    const Entity below_own = world.spawn_empty();
    const Entity plain = world.spawn_empty();
    world.add_child(root, own);
    world.add_child(own, below_own);
    world.add_child(root, plain);
    // The nearest layered entity decides: `plain` takes 4 from the root, while `own` keeps 8 and
    // hands 8 to `below_own`. Masks replace one another and are not merged, which would give 12.
    propagate_render_layers(world);
    EXPECT_EQ(world.get<InheritedRenderLayers>(root)->mask, 1u << 2);
    EXPECT_EQ(world.get<InheritedRenderLayers>(plain)->mask, 1u << 2);
    EXPECT_EQ(world.get<InheritedRenderLayers>(own)->mask, 1u << 3);
    EXPECT_EQ(world.get<InheritedRenderLayers>(below_own)->mask, 1u << 3);
    // Has neither layers nor a layered ancestor, so a second propagation must not give it the
    // inherited component.
    const Entity outside = world.spawn_empty();
    propagate_render_layers(world);
    EXPECT_FALSE(world.has<InheritedRenderLayers>(outside)) << "the world's own entities are never walked";
}

}  // namespace
}  // namespace engine
