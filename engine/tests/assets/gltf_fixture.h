/*
 * Builds a small glTF model in memory, turns it into file bytes and writes such bytes to a
 * temporary folder, so tests need no binary files of their own. Builder packs all vertex, index,
 * image and animation data into a single buffer and hands back the indices that glTF uses as
 * references. make_test_model fills it in a fixed order, and write_model then serializes the
 * result. Tests depend on the exact numbers in the model, so a change here can break them.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <tiny_gltf.h>
#include <unistd.h>

#include "engine/asset_data/mesh.h"

namespace engine::testing {

namespace detail {

// Appends data to buffer 0 and records where it went. Views and accessors are only ever added at
// the end, so an index once returned stays valid.
struct Builder {
    tinygltf::Model model;

    // view writes to buffers[0] without a check, so that buffer has to exist from the start.
    Builder() { model.buffers.emplace_back(); }

    // Pads the buffer to a multiple of four before it takes the offset, since glTF wants accessor
    // data aligned to its component size. A buffer of 75 bytes first grows to 76, and the new view
    // starts there. The padding belongs to no view. Returns the new view's index.
    int view(const void* data, std::size_t size, int target = 0) {
        std::vector<unsigned char>& buffer = model.buffers[0].data;
        while (buffer.size() % 4) buffer.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = buffer.size();
        v.byteLength = size;
        v.target = target;
        const auto* bytes = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), bytes, bytes + size);
        model.bufferViews.push_back(v);
        return static_cast<int>(model.bufferViews.size() - 1);
    }

    // Stores the values in a view of their own and describes them. The count is in elements, not
    // in single values: 72 floats as VEC3 are 24 elements. Nothing compares the two, so callers
    // have to keep them in step.
    template <class T>
    int accessor(const std::vector<T>& values, int type, int component_type, std::size_t count,
                 int target = 0) {
        tinygltf::Accessor a;
        a.bufferView = view(values.data(), values.size() * sizeof(T), target);
        a.type = type;
        a.componentType = component_type;
        a.count = count;
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size() - 1);
    }
};

// Callback for the PNG writer. It appends rather than assigns, so the result is right even if the
// data arrives in several pieces.
inline void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Spreads vectors into single floats, as accessor copies the raw bytes of its values: two vectors
// become six floats.
inline std::vector<float> flat(const std::vector<glm::vec3>& v) {
    std::vector<float> out;
    for (const glm::vec3& p : v) out.insert(out.end(), {p.x, p.y, p.z});
    return out;
}

}  // namespace detail

// RGBA8 pixels as a PNG file's bytes.
inline std::vector<std::uint8_t> encode_png(const unsigned char* rgba, int width, int height) {
    std::vector<std::uint8_t> png;
    // Four channels per pixel, and rows follow each other without gaps, so the stride is width *
    // 4. The address of png comes back to append_bytes as its context.
    stbi_write_png_to_func(detail::append_bytes, &png, width, height, 4, rgba, width * 4);
    return png;
}

// A small glTF model:
//   scene 0: node 0 "root" (T (1,2,3), R 90 deg about +y, S 2) with children 1 "body" (mesh 0: a cube,
//            u16 indices, material 0) and 2 "hat" (mesh 1: a triangle with colours, u32 indices,
//            material 1); scene 1: node 3 "lonely" without mesh. The default scene is 0.
//   material 0 "paint": base colour (1, 0.5, 0.25, 1), roughness 0.3, opaque, emissive (0, 0.2, 0).
//   material 1 "leaf": base colour texture (texture 0: a 2x2 PNG, sampler repeat + nearest), alpha mask
//            0.4, double-sided, KHR_materials_unlit.
//   animation 0 "bob": node 1 translation, linear, keys at 0 and 2 s; node 0 rotation, step, one key.
//   skin 0: joints 0 and 1.
inline tinygltf::Model make_test_model() {
    detail::Builder b;
    tinygltf::Model& m = b.model;
    m.asset.version = "2.0";

    // Mesh 0: a cube with u16 indices.
    const Mesh cube = make_cuboid({1, 1, 1});
    // std::get throws if the cuboid ever comes with another index type.
    const auto& cube_indices = std::get<std::vector<std::uint32_t>>(cube.indices);
    std::vector<float> uvs;
    for (const glm::vec2& uv : cube.uv0) uvs.insert(uvs.end(), {uv.x, uv.y});
    tinygltf::Primitive cube_primitive;
    cube_primitive.mode = TINYGLTF_MODE_TRIANGLES;
    cube_primitive.attributes["POSITION"] =
        b.accessor(detail::flat(cube.positions), TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, 24);
    // back() is the position accessor only until the next one is added, so the limits must be set
    // right here. glTF requires them for positions; a cube of size 1 reaches from -0.5 to 0.5.
    m.accessors.back().minValues = {-0.5, -0.5, -0.5};
    m.accessors.back().maxValues = {0.5, 0.5, 0.5};
    cube_primitive.attributes["NORMAL"] =
        b.accessor(detail::flat(cube.normals), TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, 24);
    cube_primitive.attributes["TEXCOORD_0"] =
        b.accessor(uvs, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT, 24);
    // Narrowing to 16 bits loses nothing, since the indices stay below 24.
    cube_primitive.indices = b.accessor(std::vector<std::uint16_t>(cube_indices.begin(), cube_indices.end()),
                                        TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 36);
    cube_primitive.material = 0;
    tinygltf::Mesh mesh0;
    mesh0.name = "cube";
    mesh0.primitives.push_back(cube_primitive);
    m.meshes.push_back(mesh0);

    // Mesh 1: one triangle with vertex colours (normalised bytes) and u32 indices.
    tinygltf::Primitive tri;
    tri.mode = TINYGLTF_MODE_TRIANGLES;
    tri.attributes["POSITION"] = b.accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3,
                                            TINYGLTF_COMPONENT_TYPE_FLOAT, 3);
    m.accessors.back().minValues = {0, 0, 0};
    m.accessors.back().maxValues = {1, 1, 0};
    // One RGBA colour per vertex: red, green and blue. The last alpha is 51, which reads as 51 /
    // 255 = 0.2 once normalized.
    tri.attributes["COLOR_0"] =
        b.accessor(std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 51},
                   TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, 3);
    m.accessors.back().normalized = true;
    tri.indices = b.accessor(std::vector<std::uint32_t>{0, 1, 2}, TINYGLTF_TYPE_SCALAR,
                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, 3);
    tri.material = 1;
    tinygltf::Mesh mesh1;
    mesh1.name = "triangle";
    mesh1.primitives.push_back(tri);
    m.meshes.push_back(mesh1);

    // Texture 0: a 2x2 PNG stored in the buffer.
    const unsigned char pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    const std::vector<std::uint8_t> png = encode_png(pixels, 2, 2);
    tinygltf::Image image;
    // An image refers to a view directly, without an accessor, because the PNG bytes are not a
    // typed array.
    image.bufferView = b.view(png.data(), png.size());
    image.mimeType = "image/png";
    m.images.push_back(image);
    tinygltf::Sampler sampler;
    sampler.wrapS = TINYGLTF_TEXTURE_WRAP_REPEAT;
    sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
    sampler.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    sampler.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    m.samplers.push_back(sampler);
    tinygltf::Texture texture;
    texture.source = 0;
    texture.sampler = 0;
    m.textures.push_back(texture);

    tinygltf::Material paint;
    paint.name = "paint";
    paint.pbrMetallicRoughness.baseColorFactor = {1.0, 0.5, 0.25, 1.0};
    paint.pbrMetallicRoughness.roughnessFactor = 0.3;
    paint.emissiveFactor = {0.0, 0.2, 0.0};
    m.materials.push_back(paint);
    tinygltf::Material leaf;
    leaf.name = "leaf";
    leaf.pbrMetallicRoughness.baseColorTexture.index = 0;
    leaf.alphaMode = "MASK";
    leaf.alphaCutoff = 0.4;
    leaf.doubleSided = true;
    // The extension has no settings. Its presence alone makes the material unlit, hence the empty
    // object.
    leaf.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object{});
    m.materials.push_back(leaf);
    m.extensionsUsed.push_back("KHR_materials_unlit");

    tinygltf::Node root;
    root.name = "root";
    root.translation = {1, 2, 3};
    // Order is x, y, z, w. For 90 degrees about y, both sin 45 and cos 45 are 0.70710678.
    root.rotation = {0, 0.70710678, 0, 0.70710678};
    root.scale = {2, 2, 2};
    root.children = {1, 2};
    tinygltf::Node body;
    body.name = "body";
    body.mesh = 0;
    // The skin's joints are nodes 0 and 1, so this node is skinned and is also one of the joints.
    body.skin = 0;
    tinygltf::Node hat;
    hat.name = "hat";
    hat.mesh = 1;
    hat.translation = {0, 1, 0};
    tinygltf::Node lonely;
    lonely.name = "lonely";
    // The order here fixes the node indices used by children, scenes, joints and animation
    // targets.
    m.nodes = {root, body, hat, lonely};

    tinygltf::Scene scene0;
    scene0.nodes = {0};
    tinygltf::Scene scene1;
    scene1.nodes = {3};
    m.scenes = {scene0, scene1};
    m.defaultScene = 0;

    tinygltf::Skin skin;
    skin.joints = {0, 1};
    std::vector<float> inverse_binds;
    for (int j = 0; j < 2; ++j) {
        // In a flat 4x4 matrix the diagonal sits at 0, 5, 10 and 15, the multiples of 5, so this
        // writes two identity matrices.
        for (int i = 0; i < 16; ++i) inverse_binds.push_back(i % 5 == 0 ? 1.0f : 0.0f);
    }
    // 16 skips the first matrix. glTF stores columns one after another, so 12 to 14 hold the
    // translation and 13 is its y part.
    inverse_binds[16 + 13] = -1.0f;  // second joint: translate y by -1
    skin.inverseBindMatrices =
        b.accessor(inverse_binds, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT, 2);
    m.skins.push_back(skin);

    tinygltf::Animation bob;
    bob.name = "bob";
    tinygltf::AnimationSampler move;
    move.input =
        b.accessor(std::vector<float>{0.0f, 2.0f}, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT, 2);
    // Key times need their limits as well, set while this accessor is still the last one.
    m.accessors.back().minValues = {0.0};
    m.accessors.back().maxValues = {2.0};
    // One vector per key: from the origin up to y = 3 at 2 s, so linear interpolation gives y =
    // 1.5 at 1 s.
    move.output = b.accessor(std::vector<float>{0, 0, 0, 0, 3, 0}, TINYGLTF_TYPE_VEC3,
                             TINYGLTF_COMPONENT_TYPE_FLOAT, 2);
    move.interpolation = "LINEAR";
    tinygltf::AnimationSampler turn;
    turn.input = b.accessor(std::vector<float>{0.5f}, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT, 1);
    m.accessors.back().minValues = {0.5};
    m.accessors.back().maxValues = {0.5};
    // The only key is the identity rotation, which differs from the root node's own 90 degree
    // turn, so a test can tell whether the clip was applied.
    turn.output =
        b.accessor(std::vector<float>{0, 0, 0, 1}, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, 1);
    turn.interpolation = "STEP";
    bob.samplers = {move, turn};
    // Channels join a sampler to a node: the first moves node 1, the second turns node 0.
    tinygltf::AnimationChannel c0;
    c0.sampler = 0;
    c0.target_node = 1;
    c0.target_path = "translation";
    tinygltf::AnimationChannel c1;
    c1.sampler = 1;
    c1.target_node = 0;
    c1.target_path = "rotation";
    bob.channels = {c0, c1};
    m.animations.push_back(bob);
    return m;
}

// A model as a binary (.glb) or JSON (.gltf, buffers embedded as data URIs) file's bytes.
inline std::vector<std::uint8_t> write_model(tinygltf::Model model, bool binary) {
    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    // The false turns off pretty printing. The writer takes a pointer to a model that is not
    // const, which the by-value parameter provides without touching the caller's.
    writer.WriteGltfSceneToStream(&model, out, false, binary);
    const std::string bytes = out.str();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

inline std::vector<std::uint8_t> make_test_glb() {
    return write_model(make_test_model(), true);
}

inline void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the bytes as they are, and an existing file is replaced.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh empty folder below the system's temporary folder.
inline std::filesystem::path make_temp_folder(const char* name) {
    // The process id keeps test processes that run at the same time apart. Within one process the
    // same name gives the same folder, so a second call with it deletes what the first one's user
    // had written.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("engine_" + std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace engine::testing
