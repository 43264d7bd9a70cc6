#include "engine/assets/gltf_parser.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "assets/gltf_fixture.h"

namespace engine {
namespace {

class GltfParser : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(parse_gltf(testing::make_test_glb(), gltf_, error)) << error;
    }
    ParsedGltf gltf_;
};

TEST_F(GltfParser, nodes_keep_names_transforms_and_children) {
    ASSERT_EQ(gltf_.nodes.size(), 4u);
    const ParsedNode& root = gltf_.nodes[0];
    EXPECT_EQ(root.name, "root");
    EXPECT_EQ(root.translation, glm::vec3(1, 2, 3));
    EXPECT_EQ(root.scale, glm::vec3(2, 2, 2));
    EXPECT_NEAR(glm::angle(root.rotation), glm::radians(90.0f), 1e-4f);
    EXPECT_NEAR(glm::axis(root.rotation).y, 1.0f, 1e-4f);
    EXPECT_EQ(root.children, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_FALSE(root.mesh.has_value());
    EXPECT_EQ(gltf_.nodes[1].name, "body");
    EXPECT_EQ(gltf_.nodes[1].mesh, 0u);
    EXPECT_EQ(gltf_.nodes[1].skin, 0u);
    EXPECT_EQ(gltf_.nodes[2].translation, glm::vec3(0, 1, 0));
    EXPECT_EQ(gltf_.nodes[3].name, "lonely");
}

TEST_F(GltfParser, scenes_list_their_roots) {
    ASSERT_EQ(gltf_.scenes.size(), 2u);
    EXPECT_EQ(gltf_.scenes[0], (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(gltf_.scenes[1], (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(gltf_.default_scene, 0u);
}

TEST_F(GltfParser, meshes_have_readable_vertex_data_and_index_widths) {
    ASSERT_EQ(gltf_.meshes.size(), 2u);
    const Mesh& cube = gltf_.meshes[0].primitives.at(0).mesh;
    EXPECT_EQ(gltf_.meshes[0].name, "cube");
    EXPECT_EQ(cube.positions.size(), 24u);
    EXPECT_EQ(cube.normals.size(), 24u);
    EXPECT_EQ(cube.uv0.size(), 24u);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint16_t>>(cube.indices));
    EXPECT_EQ(index_count(cube), 36u);
    EXPECT_EQ(compute_aabb(cube), (Aabb{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}));
    EXPECT_EQ(gltf_.meshes[0].primitives[0].material, 0u);

    const Mesh& tri = gltf_.meshes[1].primitives.at(0).mesh;
    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint32_t>>(tri.indices));
    ASSERT_EQ(tri.colors.size(), 3u);
    EXPECT_EQ(tri.colors[0], glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(tri.colors[2].a, 0.2f, 1e-6f);  // normalised byte 51
    EXPECT_TRUE(tri.normals.empty());
}

TEST_F(GltfParser, materials_become_standard_materials) {
    ASSERT_EQ(gltf_.materials.size(), 2u);
    const StandardMaterial& paint = gltf_.materials[0].material;
    EXPECT_EQ(paint.base_color, Color::linear_rgb(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(paint.perceptual_roughness, 0.3f);
    EXPECT_EQ(paint.alpha_mode, AlphaMode::Opaque);
    EXPECT_EQ(paint.cull_mode, CullMode::Back);
    EXPECT_FALSE(paint.unlit);
    EXPECT_EQ(paint.emissive, Color::linear_rgb(0.0f, 0.2f, 0.0f));
    EXPECT_FALSE(gltf_.materials[0].base_color_texture.has_value());

    const StandardMaterial& leaf = gltf_.materials[1].material;
    EXPECT_EQ(leaf.alpha_mode, AlphaMode::Mask);
    EXPECT_FLOAT_EQ(leaf.alpha_cutoff, 0.4f);
    EXPECT_EQ(leaf.cull_mode, CullMode::None);
    EXPECT_TRUE(leaf.unlit);
    EXPECT_EQ(gltf_.materials[1].base_color_texture, 0u);

    ASSERT_EQ(gltf_.textures.size(), 1u);
    const Image& texture = gltf_.textures[0];
    EXPECT_EQ(texture.width, 2u);
    EXPECT_EQ(texture.format, ImageFormat::Rgba8Srgb);
    EXPECT_EQ(texture.data.size(), 16u);
    EXPECT_EQ(texture.data[15], 128);
    ASSERT_TRUE(texture.sampler.has_value());
    EXPECT_EQ(*texture.sampler, repeat_nearest_sampler());
}

TEST_F(GltfParser, animations_become_clips) {
    ASSERT_EQ(gltf_.animations.size(), 1u);
    const AnimationClip& clip = gltf_.animations[0];
    EXPECT_EQ(clip.name, "bob");
    EXPECT_FLOAT_EQ(clip.duration, 2.0f);
    ASSERT_EQ(clip.curves.size(), 2u);
    EXPECT_EQ(clip.curves[0].target_name, "body");
    EXPECT_EQ(clip.curves[0].property, AnimatedProperty::Translation);
    EXPECT_EQ(clip.curves[0].interpolation, Interpolation::Linear);
    EXPECT_EQ(clip.curves[0].times, (std::vector<float>{0.0f, 2.0f}));
    EXPECT_EQ(clip.curves[0].values[1], glm::vec4(0, 3, 0, 0));
    EXPECT_EQ(clip.curves[1].target_node, 0u);
    EXPECT_EQ(clip.curves[1].property, AnimatedProperty::Rotation);
    EXPECT_EQ(clip.curves[1].interpolation, Interpolation::Step);
    EXPECT_EQ(clip.curves[1].values[0], glm::vec4(0, 0, 0, 1));
}

TEST_F(GltfParser, skins_list_joints_and_inverse_binds) {
    ASSERT_EQ(gltf_.skins.size(), 1u);
    EXPECT_EQ(gltf_.skins[0].joints, (std::vector<std::uint32_t>{0, 1}));
    ASSERT_EQ(gltf_.skins[0].inverse_bind_matrices.size(), 2u);
    EXPECT_EQ(gltf_.skins[0].inverse_bind_matrices[0], glm::mat4(1.0f));
    EXPECT_EQ(gltf_.skins[0].inverse_bind_matrices[1][3], glm::vec4(0, -1, 0, 1));
}

TEST(GltfParserErrors, corrupt_data_is_refused_with_a_message) {
    const std::vector<std::uint8_t> good = testing::make_test_glb();
    std::vector<std::uint8_t> truncated(good.begin(),
                                        good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<std::uint8_t> garbage(64, 0x5A);
    std::vector<std::uint8_t> bad_magic = good;
    bad_magic[0] = 'X';
    for (const auto& bytes : {truncated, garbage, bad_magic, std::vector<std::uint8_t>{}}) {
        ParsedGltf out;
        std::string error;
        EXPECT_FALSE(parse_gltf(bytes, out, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(GltfParserErrors, node_cycles_and_shared_children_are_refused) {
    for (const std::vector<int>& second_children : {std::vector<int>{0}, std::vector<int>{2}}) {
        tinygltf::Model model;
        model.asset.version = "2.0";
        model.nodes.resize(3);
        for (std::size_t i = 0; i < 3; ++i) model.nodes[i].name = "n" + std::to_string(i);
        model.nodes[0].children = {1, 2};
        model.nodes[1].children = second_children;  // back to the root, or a child of two parents
        tinygltf::TinyGLTF writer;
        std::ostringstream out;
        writer.WriteGltfSceneToStream(&model, out, false, true);
        const std::string text = out.str();
        ParsedGltf parsed;
        std::string error;
        EXPECT_FALSE(parse_gltf(std::vector<std::uint8_t>(text.begin(), text.end()), parsed, error));
        EXPECT_NE(error.find("tree"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
