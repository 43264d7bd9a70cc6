/*
 * Renders materials with custom shaders into a small off-screen image and judges the result by its
 * centre pixel. The fixture sets up a hidden window, the renderer, a camera and a quad mesh; each
 * test spawns entities, calls app_.update() to draw a frame and then reads the pixel with
 * centre(). The camera clears to blue, so blue at the centre means that nothing was drawn there.
 * Time moves by a fixed step per update, which makes the animated shader repeatable.
 */
#include "engine/asset_data/custom_material.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/render/render_plugin.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "engine/window/window_plugin.h"
#include "render/picture.h"

namespace engine {
namespace {

constexpr std::uint32_t kSize = 64;

// The tests never set u_model or u_view_proj, so the renderer has to supply both. The input
// locations must match those at which it binds mesh positions and texture coordinates.
constexpr const char* kVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv0;
uniform mat4 u_model;
uniform mat4 u_view_proj;
out vec2 v_uv0;
void main() {
    v_uv0 = a_uv0;
    gl_Position = u_view_proj * u_model * vec4(a_position, 1.0);
}
)glsl";

// Writes its vec4 as is; `u_pulse` of the way through each second it turns white.
constexpr const char* kTimedFragment = R"glsl(#version 330 core
uniform vec4 u_tint;
uniform float u_pulse;
uniform float u_time;
out vec4 o_color;
void main() { o_color = fract(u_time) < u_pulse ? u_tint : vec4(1.0); }
)glsl";

// The sampler's name has to equal the name in the material's textures list, which is how the image
// finds its sampler.
constexpr const char* kTexturedFragment = R"glsl(#version 330 core
in vec2 v_uv0;
uniform sampler2D u_picture;
out vec4 o_color;
void main() { o_color = texture(u_picture, v_uv0); }
)glsl";

using testing::Rgba;

// An app drawing into a render target seen by a camera at z = 2; a 1 x 1 quad at the origin fills the
// middle of the image.
class CustomMaterialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WindowDesc desc;
        desc.width = 320;
        desc.height = 240;
        desc.visible = false;
        // Each update advances the clock by a quarter second, however long the frame really takes.
        app_.insert_resource(ManualTimeStep{0.25});
        app_.add_plugins(time_plugin, WindowPlugin{desc}, transform_plugin, render_plugin);
        // The plugins must be added first, because this asset store is expected to be in the world
        // already.
        target_ = world().resource_mut<Assets<Image>>().add(make_render_target(kSize));
        quad_ = world().resource_mut<Assets<Mesh>>().add(make_quad({1, 1}));
        Camera camera;
        camera.target = target_;
        camera.clear_color = Color::srgb(0, 0, 1);
        world().spawn(camera, Transform::from_xyz(0, 0, 2));
    }
    // The renderer goes first: releasing its OpenGL objects needs the context that belongs to the
    // window.
    void TearDown() override {
        shutdown_renderer(world().resource_mut<RenderContext>().renderer);
        close_window(world().resource_mut<Window>());
    }

    World& world() { return app_.world(); }
    Handle<Shader> shader(const char* source) {
        return world().resource_mut<Assets<Shader>>().add(Shader{source});
    }
    Handle<CustomMaterial> material(CustomMaterial m) {
        return world().resource_mut<Assets<CustomMaterial>>().add(std::move(m));
    }

    // Draws nothing itself, so call it after app_.update().
    Rgba centre() {
        RenderContext& context = world().resource_mut<RenderContext>();
        const std::vector<std::uint8_t> pixels =
            read_pixels(context.renderer, context.images.at(target_.id()).handle, {});
        // Four bytes per pixel, row by row: (32 * 64 + 32) * 4 = 8320 is the first byte of the
        // pixel at column 32, row 32.
        const std::size_t i = (kSize / 2 * kSize + kSize / 2) * 4;
        return {pixels.at(i), pixels.at(i + 1), pixels.at(i + 2), pixels.at(i + 3)};
    }

    App app_;
    Handle<Image> target_;
    Handle<Mesh> quad_;
};

// Allows a difference of 3 per channel, so that rounding in blending and colour conversion does
// not fail a test.
void expect_near(Rgba got, Rgba want, const std::string& what) {
    testing::expect_near(got, want, 3, what);
}

TEST_F(CustomMaterialTest, time_uniform_changes_the_picture_between_frames) {
    CustomMaterial m;
    m.vertex_shader = shader(kVertex);
    m.fragment_shader = shader(kTimedFragment);
    m.vec4s = {{"u_tint", {1, 0, 0, 1}}};
    m.floats = {{"u_pulse", 0.6f}};
    world().spawn(Mesh3d{quad_}, CustomMaterial3d{material(m)}, Transform{});

    // Each frame advances the clock by a quarter second, so the pulse is on and off in turn.
    bool seen_tint = false, seen_white = false;
    // In steps of a quarter second the fraction of a second takes four values, so five frames
    // cover a full cycle.
    for (int frame = 0; frame < 5; ++frame) {
        app_.update();
        // Reads the clock the app itself keeps instead of computing frame * 0.25, so the check
        // does not depend on how the first update counts.
        const double t = world().resource<Time>().elapsed;
        // The fractions are 0, 0.25, 0.5 and 0.75. The limit of 0.6 lies well away from all of
        // them, so float rounding in the shader cannot flip the result.
        const bool in_pulse = t - std::floor(t) < 0.6;
        expect_near(centre(), in_pulse ? Rgba{255, 0, 0, 255} : Rgba{255, 255, 255, 255},
                    "at " + std::to_string(t) + " s");
        (in_pulse ? seen_tint : seen_white) = true;
    }
    // Guards against a clock that stands still: each frame would then match its expectation while
    // showing only one of the two colours.
    EXPECT_TRUE(seen_tint && seen_white);
}

TEST_F(CustomMaterialTest, blended_material_mixes_with_what_is_behind_it) {
    StandardMaterial red;
    // Without lighting the quad shows its base colour, which gives exact numbers to blend with.
    red.unlit = true;
    red.base_color = Color::srgb(1, 0, 0);
    world().spawn(Mesh3d{quad_}, MeshMaterial3d{world().resource_mut<Assets<StandardMaterial>>().add(red)},
                  Transform::from_xyz(0, 0, -0.5f));
    CustomMaterial glass;
    glass.vertex_shader = shader(kVertex);
    glass.fragment_shader = shader(kTimedFragment);
    glass.vec4s = {{"u_tint", {0, 1, 0, 0.5f}}};
    // A fraction is always below 1, so with 2 the shader never turns white and always writes the
    // tint with its alpha.
    glass.floats = {{"u_pulse", 2.0f}};
    glass.alpha_mode = AlphaMode::Blend;
    // Nearer the camera than the red quad, so it covers the centre.
    world().spawn(Mesh3d{quad_}, CustomMaterial3d{material(glass)}, Transform{});
    app_.update();
    // Half of green plus half of the red behind it: 0.5 * 255 = 127.5 in each channel, rounded to
    // 128.
    expect_near(centre(), {128, 128, 0, 255}, "half green over red");
}

TEST_F(CustomMaterialTest, draws_its_texture_once_everything_it_needs_is_there) {
    const Handle<Image> picture =
        world().resource_mut<Assets<Image>>().add(make_filled_image(2, 2, 0, 255, 0, 255));
    CustomMaterial textured;
    textured.vertex_shader = shader(kVertex);
    textured.fragment_shader = shader(kTexturedFragment);
    // A fresh handle with no image stored under it stands for a texture still being loaded.
    textured.textures = {{"u_picture", Handle<Image>::make_new()}};  // not loaded (yet)
    const Handle<CustomMaterial> handle = material(textured);
    const Entity entity = world().spawn(Mesh3d{quad_}, CustomMaterial3d{handle}, Transform{});
    app_.update();
    expect_near(centre(), {0, 0, 255, 255}, "not drawn while its texture is missing");

    CustomMaterial* loaded = world().resource_mut<Assets<CustomMaterial>>().get_mut(handle);
    ASSERT_NE(loaded, nullptr);
    // Changes the stored material in place. The entity keeps the same handle, so the next update
    // has to notice that the texture is now available.
    loaded->textures.at(0).image = picture;
    app_.update();
    expect_near(centre(), {0, 255, 0, 255}, "the texture, bound to its sampler");

    CustomMaterial broken = textured;
    broken.fragment_shader = shader("#version 330 core\nvoid main() { o_color = missing; }\n");
    world().insert(entity, CustomMaterial3d{material(broken)});
    app_.update();
    expect_near(centre(), {0, 0, 255, 255}, "shaders that do not build draw nothing");
}

TEST_F(CustomMaterialTest, materials_sharing_shaders_share_one_program_freed_with_the_shaders) {
    CustomMaterial m;
    m.vertex_shader = shader(kVertex);
    m.fragment_shader = shader(kTimedFragment);
    m.vec4s = {{"u_tint", {1, 0, 0, 1}}};
    const Entity a = world().spawn(Mesh3d{quad_}, CustomMaterial3d{material(m)}, Transform{});
    // The second call stores a separate material with the same two shader handles, hence two
    // materials but one program below.
    const Entity b = world().spawn(Mesh3d{quad_}, CustomMaterial3d{material(m)}, Transform{});
    app_.update();
    RenderContext& context = world().resource_mut<RenderContext>();
    EXPECT_EQ(context.frame.materials.size(), 2u);
    EXPECT_EQ(context.custom_programs.size(), 1u);

    world().despawn(a);
    world().despawn(b);
    // The local material also holds the shader handles. While it does, the shaders count as used
    // and the program would stay.
    m = {};
    for (int frame = 0; frame < 3; ++frame) {
        // Materials before shaders: a stored material holds handles to its shaders, so they become
        // unused only once it is gone. Several rounds give the release time to reach the renderer.
        world().resource_mut<Assets<CustomMaterial>>().release_unused();
        world().resource_mut<Assets<Shader>>().release_unused();
        app_.update();
    }
    EXPECT_TRUE(world().resource<RenderContext>().custom_programs.empty());
}

}  // namespace
}  // namespace engine
