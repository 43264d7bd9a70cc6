/*
 * Builds the pack's shaders with the engine's renderer, checks that the uniforms set by name
 * exist, and then judges rendered pictures. The first two tests stop at compiling and uniform
 * lookup. The picture tests share a fixture that holds the target, program and mesh: a test calls
 * build, sets mesh_ and, if needed, world_, then calls draw, which renders one frame and returns
 * its pixels. The shaders are read from the built pack, so it must exist before the tests run.
 */
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gpu_resources.h"
#include "engine/render/renderer.h"
#include "render/gl_test_context.h"

namespace asset_gen::testing {
namespace {

using PackShaders = engine::testing::GlTest;

std::string shader_text(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(ASSET_PACK_DIR) / "shaders" / name;
    std::ifstream in(path);
    // EXPECT rather than ASSERT, because a failing gtest ASSERT returns no value and so cannot be
    // used in a function that must return one. With no file the text comes back empty.
    EXPECT_TRUE(in) << path << " is missing from the built pack";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The uniforms the game sets must not be optimised away or misspelt, or setting them silently does
// nothing.
void expect_uniforms(const engine::Renderer& renderer, engine::GpuProgramHandle handle,
                     const std::vector<const char*>& names) {
    const engine::GpuProgram* program = renderer.programs.get(handle);
    // A failure here leaves just the helper; the calling test goes on and still destroys its
    // program.
    ASSERT_NE(program, nullptr);
    for (const char* name : names) EXPECT_NE(glGetUniformLocation(program->program, name), -1) << name;
}

TEST_F(PackShaders, toon_fragment_stage_builds_over_the_standard_vertex_path) {
    std::string error;
    const engine::GpuProgramHandle toon =
        engine::add_standard_program(renderer_, shader_text("toon.frag"), error);
    ASSERT_TRUE(toon.is_valid()) << error;
    expect_uniforms(renderer_, toon,
                    {"u_base_color", "u_directional_radiance", "u_camera_position", "u_shadow_map"});
    engine::destroy_program(renderer_, toon);
}

TEST_F(PackShaders, custom_material_shaders_build_and_read_their_uniforms) {
    struct Case {
        const char* base;
        std::vector<const char*> uniforms;
    };
    const Case cases[] = {
        {"water", {"u_water_texture", "u_water_params", "u_time", "u_model", "u_view_proj"}},
        {"campfire", {"u_time", "u_model", "u_view_proj"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const std::string base(c.base);
        std::string error;
        const engine::GpuProgramHandle program =
            engine::add_program(renderer_, shader_text(base + ".vert"), shader_text(base + ".frag"), error);
        ASSERT_TRUE(program.is_valid()) << error;
        expect_uniforms(renderer_, program, c.uniforms);
        engine::destroy_program(renderer_, program);
    }
}

// --- the custom materials' pictures ---

// A square render target seen by one camera, drawing one item with a custom program.
class PackMaterialPictures : public engine::testing::GlTest {
  protected:
    static constexpr std::uint32_t kSize = 64;

    void SetUp() override {
        target_ = engine::upload_image(renderer_.textures, engine::make_render_target(kSize));
        ASSERT_TRUE(target_.is_valid());
    }
    // Runs after each picture test, so a test releases only what it makes beyond the target,
    // program and mesh, such as the water test's white texture.
    void TearDown() override {
        engine::destroy_texture(renderer_.textures, target_);
        engine::destroy_program(renderer_, program_);
        engine::destroy_mesh(renderer_.meshes, mesh_);
    }

    void build(const std::string& base) {
        std::string error;
        program_ =
            engine::add_program(renderer_, shader_text(base + ".vert"), shader_text(base + ".frag"), error);
        ASSERT_TRUE(program_.is_valid()) << error;
    }

    // Draws the mesh blended over the clear colour, seen from `eye` towards `centre`.
    std::vector<std::uint8_t> draw(engine::CustomDraw custom, float time, glm::vec3 eye, glm::vec3 centre,
                                   glm::vec3 up, engine::Color clear) {
        engine::RenderFrame frame;
        engine::DrawMaterial material;
        material.alpha_mode = engine::AlphaMode::Blend;
        material.cull_mode = engine::CullMode::None;
        material.program = program_;
        material.custom = 0;
        frame.materials.push_back(material);
        frame.custom.push_back(std::move(custom));
        engine::DrawItem item;
        item.mesh = mesh_;
        item.world = world_;
        frame.items.push_back(item);
        engine::CameraView camera;
        // lookAt maps world to camera, while this field holds the camera's place in the world,
        // hence the inverse.
        camera.world = glm::inverse(glm::lookAt(eye, centre, up));
        camera.target = target_;
        camera.clear_color = clear;
        frame.cameras.push_back(camera);
        frame.time = time;
        engine::render_frame(renderer_, frame, engine::physical_size(window_));
        return engine::read_pixels(renderer_, target_, {});
    }

    engine::GpuTextureHandle target_;
    engine::GpuProgramHandle program_;
    engine::GpuMeshHandle mesh_;
    glm::mat4 world_{1.0f};
};

// A cone of rings whose uv.y runs from 0 at the foot to 1 at the tip, like the game's flames.
engine::Mesh flame_cone(float radius, float height) {
    engine::Mesh mesh;
    constexpr int kRing = 12;
    // Seven rings of 12 points, 84 in all, bound six bands. The last ring has radius 0, so its
    // points coincide at the tip and one triangle of each top quad has no area.
    for (int k = 0; k <= 6; ++k) {
        const float d = static_cast<float>(k) / 6.0f;
        for (int i = 0; i < kRing; ++i) {
            const float a = static_cast<float>(i) / kRing * 6.2831855f;
            const float r = (1.0f - d) * radius;
            mesh.positions.push_back({r * std::cos(a), height * d, r * std::sin(a)});
            mesh.normals.push_back({std::cos(a), 0.4f, std::sin(a)});
            mesh.uv0.push_back({static_cast<float>(i) / kRing, d});
        }
    }
    std::vector<std::uint32_t> indices;
    for (std::uint32_t k = 0; k < 6; ++k) {
        for (std::uint32_t i = 0; i < kRing; ++i) {
            // The remainder closes the ring: at i = 11 in the first band p is 11 and n is 0, so
            // the last quad joins back to the first point.
            const std::uint32_t p = k * kRing + i, n = k * kRing + (i + 1) % kRing;
            indices.insert(indices.end(), {p, n, p + kRing, n, n + kRing, p + kRing});
        }
    }
    mesh.indices = std::move(indices);
    return mesh;
}

// i is a byte offset, four per pixel; the sum runs from 0 to 765 and leaves alpha out.
int brightness(const std::vector<std::uint8_t>& pixels, std::size_t i) {
    return pixels[i] + pixels[i + 1] + pixels[i + 2];
}

TEST_F(PackMaterialPictures, campfire_flame_burns_bright_at_the_foot_fades_at_the_tip_and_flickers) {
    build("campfire");
    mesh_ = engine::upload_mesh(renderer_.meshes, flame_cone(0.34f, 1.15f));
    ASSERT_TRUE(mesh_.is_valid());
    // The eye is at half the cone's height of 1.15, so the flame is centred. The flame is blended
    // over black, so a pixel of brightness 0 counts as empty.
    const auto picture = [&](float time) {
        return draw({}, time, {0, 0.575f, 1.9f}, {0, 0.575f, 0}, {0, 1, 0}, engine::Color::black());
    };
    const std::vector<std::uint8_t> early = picture(0.0f);
    const std::vector<std::uint8_t> later = picture(0.37f);
    EXPECT_NE(early, later) << "the flame moves with time";

    // Mean brightness of the flame's pixels in the lowest and the highest quarter of its rows.
    std::uint32_t top = kSize, bottom = 0;
    // With nothing lit, top stays 64 and bottom 0, and the assertion below fails before the
    // unsigned bottom - top can wrap round.
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            if (brightness(early, (y * kSize + x) * 4) == 0) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GT(bottom, top + 8) << "the flame is in the picture";
    // For a flame from row 10 to row 50 the quarter is 10: rows 10 to 20 are compared with rows 40
    // to 50.
    const std::uint32_t quarter = (bottom - top) / 4;
    const auto mean_brightness = [&](std::uint32_t first_row, std::uint32_t last_row) {
        double sum = 0;
        int count = 0;
        for (std::uint32_t y = first_row; y <= last_row; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                const int b = brightness(early, (y * kSize + x) * 4);
                sum += b;
                // Only lit pixels are counted, so the narrow tip is not marked down for the black
                // around it.
                count += b > 0 ? 1 : 0;
            }
        }
        return count ? sum / count : 0.0;
    };
    EXPECT_GT(mean_brightness(bottom - quarter, bottom), 2.0 * mean_brightness(top, top + quarter))
        << "the foot is brighter and more opaque than the tip";
}

TEST_F(PackMaterialPictures, water_tints_its_texture_and_lets_what_is_below_show_through) {
    build("water");
    mesh_ = engine::upload_mesh(renderer_.meshes, engine::make_quad({4, 4}));
    world_ = glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0));  // lying flat, facing up
    // White adds no colour of its own, so the result shows the tint alone.
    const engine::GpuTextureHandle white =
        engine::upload_image(renderer_.textures, engine::make_filled_image(2, 2, 255, 255, 255, 255));
    engine::CustomDraw params;
    params.vec4s = {{"u_water_params", {0.55f, 0.8f, 1.0f, 0.42f}}};
    params.textures = {{"u_water_texture", white}};
    // Straight down onto the surface, over a red floor, with no sun to glint.
    const std::vector<std::uint8_t> pixels =
        draw(params, 1.0f, {0, 3, 0}, {0, 0, 0}, {0, 0, -1}, engine::Color::srgb(1, 0, 0));
    engine::destroy_texture(renderer_.textures, white);

    // Pixel 32, 32 starts at byte (32 x 64 + 32) x 4 = 8320.
    const std::size_t centre = (kSize / 2 * kSize + kSize / 2) * 4;
    // 1.6 x 42 % of the tint (sRGB 194, 231, 255) over the remaining 32.8 % of the red.
    const int want[3] = {214, 155, 171};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixels[centre + static_cast<std::size_t>(c)], want[c], 4) << c;
}

}  // namespace
}  // namespace asset_gen::testing
