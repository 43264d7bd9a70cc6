/*
 * Checks parse_gltf against one small model built by the shared fixture, first for what a good
 * file yields, then for what must be refused. The GltfParser tests each parse the same binary file
 * afresh and look at one part of the result. The error tests feed in damaged or oversized input,
 * made by editing bytes, JSON or tinygltf data and serialising it again, and expect false together
 * with a message. The last test edits the JSON without breaking it and compares the animated roots
 * listed for each scene.
 */
#include "engine/assets/gltf_parser.h"

#include <cstdint>
#include <functional>
#include <limits>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "assets/gltf_fixture.h"
#include "engine/assets/image_loader.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture object for each test, so no test sees a result that another one
// changed. A fatal failure in SetUp skips the test body, which lets the tests use gltf_ without
// checking again that the parse worked.
class GltfParser : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(parse_gltf(testing::make_test_glb(), gltf_, error)) << error;
    }
    ParsedGltf gltf_;
};

// Nodes 0, 1 and 2 form one tree and node 3 stands outside it. Children, scene roots, skin joints
// and animation targets are all given as indices into this node list, so its order matters to the
// other tests.
TEST_F(GltfParser, nodes_keep_names_transforms_and_children) {
    ASSERT_EQ(gltf_.nodes.size(), 4u);
    const ParsedNode& root = gltf_.nodes[0];
    EXPECT_EQ(root.name, "root");
    EXPECT_EQ(root.translation, glm::vec3(1, 2, 3));
    EXPECT_EQ(root.scale, glm::vec3(2, 2, 2));
    // The angle alone does not fix the direction: 90 degrees about -y has the same angle, and only
    // the sign of the axis tells the two apart.
    EXPECT_NEAR(glm::angle(root.rotation), glm::radians(90.0f), 1e-4f);
    EXPECT_NEAR(glm::axis(root.rotation).y, 1.0f, 1e-4f);
    EXPECT_EQ(root.children, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_FALSE(root.mesh.has_value());
    EXPECT_EQ(gltf_.nodes[1].name, "body");
    // Comparing the optional with a value also fails when it is empty, so mesh 0 here is kept
    // apart from the root's missing mesh.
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
    // A cube has 8 corners but 24 vertices, because each of the 6 faces needs its own 4 with their
    // own normal. The 36 indices below are 6 faces x 2 triangles x 3.
    EXPECT_EQ(cube.positions.size(), 24u);
    EXPECT_EQ(cube.normals.size(), 24u);
    EXPECT_EQ(cube.uv0.size(), 24u);
    // The index list is a variant that keeps the width used in the file: 16 bits for the cube, 32
    // bits for the triangle. Reading the wrong alternative would throw, hence the fatal check.
    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint16_t>>(cube.indices));
    EXPECT_EQ(index_count(cube), 36u);
    EXPECT_EQ(compute_aabb(cube), (Aabb{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}));
    EXPECT_EQ(gltf_.meshes[0].primitives[0].material, 0u);

    const Mesh& tri = gltf_.meshes[1].primitives.at(0).mesh;
    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint32_t>>(tri.indices));
    ASSERT_EQ(tri.colors.size(), 3u);
    EXPECT_EQ(tri.colors[0], glm::vec4(1, 0, 0, 1));
    // A normalised unsigned byte is divided by 255, and 51 / 255 = 0.2.
    EXPECT_NEAR(tri.colors[2].a, 0.2f, 1e-6f);  // normalised byte 51
    // Normals absent from the file stay absent; the parser does not compute them.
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
    // The texture is an index into gltf_.textures, held beside the StandardMaterial and not inside
    // it.
    EXPECT_EQ(gltf_.materials[1].base_color_texture, 0u);

    ASSERT_EQ(gltf_.textures.size(), 1u);
    const Image& texture = gltf_.textures[0];
    EXPECT_EQ(texture.width, 2u);
    EXPECT_EQ(texture.format, ImageFormat::Rgba8Srgb);
    // 16 bytes at 4 per pixel and a width of 2 give 2 rows, so byte 15 is the alpha of the last
    // pixel.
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
    // Values are vec4 whatever the property. A translation fills x, y, z and leaves w at 0; a
    // rotation uses all four as x, y, z, w, so the (0, 0, 0, 1) below is the identity.
    EXPECT_EQ(clip.curves[0].values[1], glm::vec4(0, 3, 0, 0));
    EXPECT_EQ(clip.curves[1].target_node, 0u);
    EXPECT_EQ(clip.curves[1].property, AnimatedProperty::Rotation);
    EXPECT_EQ(clip.curves[1].interpolation, Interpolation::Step);
    EXPECT_EQ(clip.curves[1].values[0], glm::vec4(0, 0, 0, 1));
}

TEST_F(GltfParser, primitives_carry_the_bounds_of_their_mesh) {
    for (const ParsedMesh& mesh : gltf_.meshes) {
        for (const ParsedPrimitive& primitive : mesh.primitives)
            EXPECT_EQ(primitive.bounds, compute_aabb(primitive.mesh)) << mesh.name;
    }
    // The loop compares the stored bounds with compute_aabb, so a mistake shared by both would
    // pass there. The literal box pins the actual numbers.
    EXPECT_EQ(gltf_.meshes[0].primitives[0].bounds, (Aabb{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}));
}

TEST_F(GltfParser, skins_list_joints_and_inverse_binds) {
    ASSERT_EQ(gltf_.skins.size(), 1u);
    EXPECT_EQ(gltf_.skins[0].joints, (std::vector<std::uint32_t>{0, 1}));
    ASSERT_EQ(gltf_.skins[0].inverse_bind_matrices.size(), 2u);
    EXPECT_EQ(gltf_.skins[0].inverse_bind_matrices[0], glm::mat4(1.0f));
    // glm indexes a matrix by column, so [1][3] is the translation column of the second joint's
    // matrix: a move by -1 in y.
    EXPECT_EQ(gltf_.skins[0].inverse_bind_matrices[1][3], glm::vec4(0, -1, 0, 1));
}

TEST(GltfParserErrors, corrupt_data_is_refused_with_a_message) {
    const std::vector<std::uint8_t> good = testing::make_test_glb();
    // The first half still starts with an intact GLB header, whose length field now promises twice
    // the data that is there.
    std::vector<std::uint8_t> truncated(good.begin(),
                                        good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<std::uint8_t> garbage(64, 0x5A);
    std::vector<std::uint8_t> bad_magic = good;
    bad_magic[0] = 'X';
    // The result and the message are made anew for each input, so text left by one refusal cannot
    // satisfy the check for the next.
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
        // The last two arguments turn pretty printing off and binary output on. The string
        // therefore holds GLB bytes, zeros included, and is copied by its range and not as a C
        // string.
        writer.WriteGltfSceneToStream(&model, out, false, true);
        const std::string text = out.str();
        ParsedGltf parsed;
        std::string error;
        EXPECT_FALSE(parse_gltf(std::vector<std::uint8_t>(text.begin(), text.end()), parsed, error));
        // Any broken file returns false; the word in the message ties this refusal to the shape of
        // the node hierarchy.
        EXPECT_NE(error.find("tree"), std::string::npos) << error;
    }
}

// --- corrupt accessors ---

using nlohmann::json;

// A byte count that wraps around when anything of a few bytes is added to it.
constexpr std::uint64_t kNearWrap = std::numeric_limits<std::uint64_t>::max() - 11;

// The false asks for the text form, which json::parse can read. The result is returned by value,
// so each caller edits a copy of its own.
json test_model_json() {
    const std::vector<std::uint8_t> text = testing::write_model(testing::make_test_model(), false);
    return json::parse(text.begin(), text.end());
}

// Returns a reference into j, so an assignment through this and the helpers below edits the
// document itself. On a mutable json, operator[] adds a null for an absent key, so a misspelt name
// changes the document instead of failing here.
json& primitive(json& j, int mesh) {
    return j["meshes"][mesh]["primitives"][0];
}
// Follows the number stored under the attribute into the accessor array. For an attribute the mesh
// lacks, that number is a fresh null and get throws.
json& attribute_accessor(json& j, int mesh, const char* attribute) {
    return j["accessors"][primitive(j, mesh)["attributes"][attribute].get<std::size_t>()];
}
json& indices_accessor(json& j, int mesh) {
    return j["accessors"][primitive(j, mesh)["indices"].get<std::size_t>()];
}
json& position(json& j) {
    return attribute_accessor(j, 0, "POSITION");
}
// The accessor is const here, and operator[] on a const json needs the key to exist, so this
// cannot be used on an accessor whose bufferView was erased.
json& view_of(json& j, const json& accessor) {
    return j["bufferViews"][accessor["bufferView"].get<std::size_t>()];
}

// A position takes 12 bytes. Stride 4 is too short for one, while stride 252 is long enough but
// puts the end of the 24th position at 23 x 252 + 12 = 5808 bytes. The index case hands the cube's
// indices, made for 24 vertices, to a triangle that has 3.
TEST(GltfParserErrors, corrupt_accessors_and_views_are_refused_without_reading_outside_the_buffer) {
    struct Corruption {
        const char* name;
        std::function<void(json&)> apply;
    };
    // kNearWrap is 2^64 - 12, so adding the 12 bytes of one position gives exactly 0, and 2^62
    // positions x 12 bytes wrap to 0 as well. A range check that adds or multiplies before
    // comparing would let these through.
    const Corruption cases[] = {
        {"accessor offset near 2^64", [](json& j) { position(j)["byteOffset"] = kNearWrap; }},
        {"view offset near 2^64", [](json& j) { view_of(j, position(j))["byteOffset"] = kNearWrap; }},
        {"view length near 2^64", [](json& j) { view_of(j, position(j))["byteLength"] = kNearWrap; }},
        {"stride shorter than an element", [](json& j) { view_of(j, position(j))["byteStride"] = 4; }},
        {"stride reaching past the view", [](json& j) { view_of(j, position(j))["byteStride"] = 252; }},
        {"count of 2^62", [](json& j) { position(j)["count"] = std::uint64_t{1} << 62; }},
        {"count one past the view", [](json& j) { position(j)["count"] = 25; }},
        {"unknown component type", [](json& j) { position(j)["componentType"] = 5130; }},
        {"float indices", [](json& j) { indices_accessor(j, 1)["componentType"] = 5126; }},
        {"signed indices", [](json& j) { indices_accessor(j, 1)["componentType"] = 5122; }},
        {"float joints",
         [](json& j) {
             // The normals' accessor is readable in itself, so the refusal has to come from what
             // joint data may consist of.
             primitive(j, 0)["attributes"]["JOINTS_0"] = primitive(j, 0)["attributes"]["NORMAL"];
         }},
        {"index past the last vertex",
         [](json& j) { primitive(j, 1)["indices"] = primitive(j, 0)["indices"]; }},
        {"attribute shorter than the positions",
         [](json& j) {
             // The cube has 24 positions and now finds only the triangle's 3 entries for its
             // normals.
             primitive(j, 0)["attributes"]["NORMAL"] = primitive(j, 1)["attributes"]["POSITION"];
         }},
        {"missing accessor", [](json& j) { primitive(j, 0)["attributes"]["POSITION"] = 999; }},
        {"missing buffer view", [](json& j) { position(j)["bufferView"] = 99; }},
        {"no buffer view", [](json& j) { position(j).erase("bufferView"); }},
        {"missing buffer", [](json& j) { view_of(j, position(j))["buffer"] = 7; }},
        {"sparse accessor",
         [](json& j) {
             // Neither part gives an offset, so this refusal does not depend on overflow; the next
             // case adds that.
             position(j)["sparse"] = {{"count", 1},
                                      {"indices", {{"bufferView", 0}, {"componentType", 5125}}},
                                      {"values", {{"bufferView", 0}}}};
         }},
        {"sparse indices near 2^64",
         [](json& j) {
             // A million entries of even one byte, added to kNearWrap, pass 2^64 and come out as a
             // small number that seems to fit the view.
             position(j)["sparse"] = {
                 {"count", 1000000},
                 {"indices", {{"bufferView", 0}, {"byteOffset", kNearWrap}, {"componentType", 5125}}},
                 {"values", {{"bufferView", 0}, {"byteOffset", kNearWrap}}}};
         }},
        {"fewer inverse bind matrices than joints",
         [](json& j) {
             // The accessor stays readable with a count of 1; it is wrong only when compared with
             // the two joints of the skin.
             j["accessors"][j["skins"][0]["inverseBindMatrices"].get<std::size_t>()]["count"] = 1;
         }},
        {"image view offset near 2^64",
         [](json& j) {
             // An image names its buffer view directly, with no accessor between, so checks made
             // on accessors do not cover it.
             j["bufferViews"][j["images"][0]["bufferView"].get<std::size_t>()]["byteOffset"] = kNearWrap;
         }},
        {"animation output shorter than its input",
         [](json& j) {
             // Only the output count is lowered. The input keeps its key times, so a later key
             // would have no value to go with it.
             const json& sampler = j["animations"][0]["samplers"][0];
             j["accessors"][sampler["output"].get<std::size_t>()]["count"] = 1;
         }},
    };

    {
        // The unchanged model must survive the same dump and parse as the cases below. Otherwise
        // each refusal could come from the round trip and not from the corruption.
        const json untouched = test_model_json();
        const std::string text = untouched.dump();
        ParsedGltf out;
        std::string error;
        ASSERT_TRUE(parse_gltf(std::vector<std::uint8_t>(text.begin(), text.end()), out, error)) << error;
    }
    for (const Corruption& c : cases) {
        // Each case starts from a fresh document, so the damage never adds up.
        json j = test_model_json();
        c.apply(j);
        const std::string text = j.dump();
        ParsedGltf out;
        std::string error;
        EXPECT_FALSE(parse_gltf(std::vector<std::uint8_t>(text.begin(), text.end()), out, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// One row that is a single pixel too wide breaks the limit on the side while the image itself
// stays tiny.
TEST(GltfParserErrors, embedded_images_above_the_size_cap_are_refused) {
    tinygltf::Model model = testing::make_test_model();
    const int side = static_cast<int>(kMaxImageSide) + 1;
    const std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * 4, 90);
    const std::vector<std::uint8_t> png = testing::encode_png(pixels.data(), side, 1);
    tinygltf::BufferView view;
    view.buffer = 0;
    // The offset is the buffer's size before the insert below, which is where the PNG will start.
    // Taken after the insert it would point past the data.
    view.byteOffset = model.buffers[0].data.size();
    view.byteLength = png.size();
    model.buffers[0].data.insert(model.buffers[0].data.end(), png.begin(), png.end());
    model.bufferViews.push_back(view);
    // Must follow the push_back: the new view is the last one, at size - 1.
    model.images[0].bufferView = static_cast<int>(model.bufferViews.size() - 1);

    ParsedGltf out;
    std::string error;
    EXPECT_FALSE(parse_gltf(testing::write_model(model, true), out, error));
    EXPECT_NE(error.find(std::to_string(side) + " x 1"), std::string::npos) << error;
}

// In the unedited model scene 0 starts at node 0, scene 1 at node 3, and the clip's two channels
// move node 1 (the body) and node 0. The result has one list per scene even when nothing is
// animated, so no clips gives two empty lists and not an empty result.
TEST(GltfParserAnimationRoots, each_scene_lists_the_roots_whose_trees_a_clip_animates) {
    using Roots = std::vector<std::vector<std::uint32_t>>;
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        Roots want;
    };
    // The cases below capture this by reference, so it has to be declared before them and live as
    // long as they do.
    const auto target = [](json& j, int channel, int node) {
        j["animations"][0]["channels"][channel]["target"]["node"] = node;
    };
    const Case cases[] = {
        {"the clip moves the root and its body", [](json&) {}, {{0}, {}}},
        {"a child alone makes its root animated",
         [&](json& j) { j["animations"][0]["channels"].erase(1); },
         {{0}, {}}},
        {"a clip of the other scene's node",
         [&](json& j) {
             // Both channels move to node 3. One left on node 0 or 1 would keep root 0 in the
             // first scene's list.
             target(j, 0, 3);
             target(j, 1, 3);
         },
         {{}, {3}}},
        {"a root listed by both scenes",
         [](json& j) {
             // Node 3 is still a root of this scene but no channel touches it, so only 0 is
             // listed.
             j["scenes"][1]["nodes"] = {3, 0};
         },
         {{0}, {0}}},
        {"a scene starting inside the tree",
         [](json& j) {
             // Roots are taken as the scene lists them, even when they have a parent. Node 1 has a
             // channel of its own and counts; node 2 has none and does not, although its parent is
             // animated.
             j["scenes"][1]["nodes"] = {2, 1};
         },
         {{0}, {1}}},
        {"no clips", [](json& j) { j.erase("animations"); }, {{}, {}}},
    };
    for (const Case& c : cases) {
        json j = test_model_json();
        c.change(j);
        const std::string text = j.dump();
        ParsedGltf out;
        std::string error;
        ASSERT_TRUE(parse_gltf(std::vector<std::uint8_t>(text.begin(), text.end()), out, error))
            << c.name << error;
        EXPECT_EQ(out.animation_roots, c.want) << c.name;
    }
}

}  // namespace
}  // namespace engine
