/*
 * Turns a Model into one binary glTF file. Materials and nodes are copied in model order, so the
 * indices held by parts, parents and clip channels can be written out unchanged. Geometry, bind
 * matrices and key frames all pass through one BufferBuilder, which appends their bytes to buffer
 * 0 and hands back accessor indices. The skin comes after the plain nodes and adds its own node
 * behind them, which shifts no index that the clips use.
 */
#include "glb_writer.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/std.h>
#include <tiny_gltf.h>
#include <glm/gtc/type_precision.hpp>

namespace asset_gen {

namespace {

// tinygltf keeps colours, transforms and bounds as vectors of double, so float values are widened
// here.
std::vector<double> to_doubles(std::initializer_list<float> values) {
    return std::vector<double>(values.begin(), values.end());
}

// Appends raw data to the one buffer and makes an accessor over it.
struct BufferBuilder {
    // Held by reference: buffers[0] must exist before the first call, and the model must outlive
    // the builder.
    tinygltf::Model& gltf;

    // Returns the index of a new view over a copy of the bytes, so the caller's data may go away
    // afterwards. A target of 0 is passed for bind matrices and key frames, which are neither
    // vertex attributes nor indices.
    int view(const void* data, size_t bytes, int target) {
        // glTF wants data aligned to its component size, which is at most 4 bytes here. A buffer
        // of 10 bytes would get two zeros, and the view would start at 12; the padding belongs to
        // no view.
        auto& buffer = gltf.buffers[0].data;
        while (buffer.size() % 4 != 0) buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* bytes_in = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), bytes_in, bytes_in + bytes);
        gltf.bufferViews.push_back(view);
        return static_cast<int>(gltf.bufferViews.size() - 1);
    }

    // The count is in whole elements and element_bytes is the size of one, so 24 vec3 values take
    // 24 * 12 = 288 bytes. No stride is set, which means the elements must be tightly packed.
    // Empty min and max leave the bounds out.
    int accessor(const void* data, size_t count, int component, int type, size_t element_bytes, int target,
                 std::vector<double> min = {}, std::vector<double> max = {}) {
        tinygltf::Accessor accessor;
        accessor.bufferView = view(data, count * element_bytes, target);
        accessor.componentType = component;
        accessor.count = count;
        accessor.type = type;
        accessor.minValues = std::move(min);
        accessor.maxValues = std::move(max);
        gltf.accessors.push_back(accessor);
        return static_cast<int>(gltf.accessors.size() - 1);
    }

    // With bounds set, the list must not be empty, because the search starts from its first value.
    int vec3s(const std::vector<glm::vec3>& values, bool bounds) {
        std::vector<double> lo, hi;
        if (bounds) {
            glm::vec3 mn(values.front()), mx(values.front());
            for (const auto& v : values) {
                mn = glm::min(mn, v);
                mx = glm::max(mx, v);
            }
            lo = to_doubles({mn.x, mn.y, mn.z});
            hi = to_doubles({mx.x, mx.y, mx.z});
        }
        return accessor(values.data(), values.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                        sizeof(glm::vec3), TINYGLTF_TARGET_ARRAY_BUFFER, std::move(lo), std::move(hi));
    }

    // Positions, normals and texture coordinates share one index list, so the three arrays of the
    // mesh must have the same length. glTF demands bounds for POSITION, hence the true; the
    // normals go without.
    void primitive_data(const Mesh& mesh, tinygltf::Primitive& primitive) {
        primitive.attributes["POSITION"] = vec3s(mesh.positions, true);
        primitive.attributes["NORMAL"] = vec3s(mesh.normals, false);
        primitive.attributes["TEXCOORD_0"] =
            accessor(mesh.uvs.data(), mesh.uvs.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                     sizeof(glm::vec2), TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.indices =
            accessor(mesh.indices.data(), mesh.indices.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                     TINYGLTF_TYPE_SCALAR, sizeof(uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
    }
};

tinygltf::Material to_gltf(const Material& m) {
    tinygltf::Material out;
    out.name = m.name;
    out.pbrMetallicRoughness.baseColorFactor =
        to_doubles({m.base_color.r, m.base_color.g, m.base_color.b, m.base_color.a});
    // Every material is written as a non-metal; shine comes from the roughness alone.
    out.pbrMetallicRoughness.metallicFactor = 0.0;
    out.pbrMetallicRoughness.roughnessFactor = m.roughness;
    out.emissiveFactor = to_doubles({m.emissive.r, m.emissive.g, m.emissive.b});
    out.alphaMode = m.alpha == AlphaMode::Opaque ? "OPAQUE" : m.alpha == AlphaMode::Mask ? "MASK" : "BLEND";
    // Readers apply the cutoff in MASK mode only, so it does no harm on the other two.
    out.alphaCutoff = 0.5;
    out.doubleSided = m.double_sided;
    return out;
}

// Writes the skin, one mesh with its rigid parts merged by material, and a node that ties the two
// together. It needs at least one joint, and the model's nodes must already be in gltf.nodes,
// since the lookup table takes its size from them.
void add_skin(const Skin& skin, BufferBuilder& buffers, tinygltf::Model& gltf) {
    // JOINTS_0 counts positions in the skin's joint list, not nodes. If the list starts at node 1,
    // node 1 becomes slot 0 and node 3 becomes slot 2. The joint of each part must be in the list.
    std::vector<int> joint_slot(gltf.nodes.size(), -1);
    for (size_t i = 0; i < skin.joints.size(); ++i)
        joint_slot[static_cast<size_t>(skin.joints[i])] = static_cast<int>(i);

    tinygltf::Skin out;
    out.name = skin.mesh_name;
    out.joints = skin.joints;
    out.skeleton = skin.joints.front();
    // Matrix i belongs to joint i, so inverse_binds must be filled in the order of skin.joints.
    out.inverseBindMatrices =
        buffers.accessor(skin.inverse_binds.data(), skin.inverse_binds.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                         TINYGLTF_TYPE_MAT4, sizeof(glm::mat4), 0);
    gltf.skins.push_back(out);

    // One primitive per material, in order of first use.
    tinygltf::Mesh mesh;
    mesh.name = skin.mesh_name;
    std::vector<int> order;
    for (const auto& part : skin.parts) {
        if (std::find(order.begin(), order.end(), part.material) == order.end())
            order.push_back(part.material);
    }
    // Merging keeps the mesh down to one primitive per material, however many parts use it.
    for (int mat : order) {
        Mesh merged;
        std::vector<glm::u8vec4> joints;
        for (const auto& part : skin.parts) {
            if (part.material != mat) continue;
            append(merged, part.mesh);
            // The slot is stored in one byte, which limits a skin to 256 joints.
            const auto slot = static_cast<uint8_t>(joint_slot[static_cast<size_t>(part.joint)]);
            // Adds one entry for each vertex just appended, which keeps joints in step with
            // merged.positions.
            joints.insert(joints.end(), part.mesh.positions.size(), glm::u8vec4(slot, 0, 0, 0));
        }
        // Each vertex follows a single joint with full weight, so parts move rigidly and do not
        // stretch at the joints.
        const std::vector<glm::vec4> weights(joints.size(), glm::vec4(1, 0, 0, 0));
        tinygltf::Primitive primitive;
        buffers.primitive_data(merged, primitive);
        primitive.attributes["JOINTS_0"] =
            buffers.accessor(joints.data(), joints.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                             TINYGLTF_TYPE_VEC4, sizeof(glm::u8vec4), TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.attributes["WEIGHTS_0"] =
            buffers.accessor(weights.data(), weights.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                             TINYGLTF_TYPE_VEC4, sizeof(glm::vec4), TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.material = mat;
        mesh.primitives.push_back(primitive);
    }
    gltf.meshes.push_back(mesh);

    tinygltf::Node node;
    node.name = skin.mesh_name;
    node.mesh = static_cast<int>(gltf.meshes.size() - 1);
    node.skin = static_cast<int>(gltf.skins.size() - 1);
    gltf.nodes.push_back(node);
    // The new node is a scene root of its own. glTF ignores the transform of a skinned mesh's
    // node, because the joints place the vertices.
    gltf.scenes[0].nodes.push_back(static_cast<int>(gltf.nodes.size() - 1));
}

// Writes one sampler and one channel for each channel of the clip, joined by index. A channel must
// have at least one key, as the smallest and largest time are read below.
void add_clip(const Clip& clip, BufferBuilder& buffers, tinygltf::Model& gltf) {
    tinygltf::Animation animation;
    animation.name = clip.name;
    for (const auto& channel : clip.channels) {
        tinygltf::AnimationSampler sampler;
        const auto [lo, hi] = std::minmax_element(channel.times.begin(), channel.times.end());
        // glTF requires the time range on the input accessor; readers take a clip's length from
        // it.
        sampler.input = buffers.accessor(channel.times.data(), channel.times.size(),
                                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, sizeof(float),
                                         0, std::vector<double>{*lo}, std::vector<double>{*hi});
        if (channel.path == ChannelPath::Rotation) {
            // Rotations go out as stored, so the four values must already be in glTF's x, y, z, w
            // order.
            sampler.output =
                buffers.accessor(channel.values.data(), channel.values.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                 TINYGLTF_TYPE_VEC4, sizeof(glm::vec4), 0);
        } else {
            // glTF translations have three components, so the fourth of each stored value is
            // dropped.
            std::vector<glm::vec3> xyz;
            for (const auto& v : channel.values) xyz.emplace_back(v);
            sampler.output = buffers.accessor(xyz.data(), xyz.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                              TINYGLTF_TYPE_VEC3, sizeof(glm::vec3), 0);
        }
        sampler.interpolation = "LINEAR";
        animation.samplers.push_back(sampler);
        tinygltf::AnimationChannel target;
        target.sampler = static_cast<int>(animation.samplers.size() - 1);
        target.target_node = channel.node;
        target.target_path = channel.path == ChannelPath::Rotation ? "rotation" : "translation";
        animation.channels.push_back(target);
    }
    gltf.animations.push_back(animation);
}

}  // namespace

// Builds the whole document in memory first and touches the disk at the end. A folder that cannot
// be made throws too, from create_directories itself.
void write_glb(const Model& model, const std::filesystem::path& path) {
    tinygltf::Model gltf;
    gltf.asset.version = "2.0";
    gltf.asset.generator = "vezezodovad asset_gen";
    gltf.buffers.emplace_back();
    gltf.scenes.emplace_back();
    gltf.defaultScene = 0;
    BufferBuilder buffers{gltf};

    for (const auto& m : model.materials) gltf.materials.push_back(to_gltf(m));

    for (const auto& node : model.nodes) {
        tinygltf::Node out;
        out.name = node.name;
        // Translation, rotation and scale are left out when they equal glTF's defaults, which
        // readers then fill in.
        if (node.translation != glm::vec3(0.0F))
            out.translation = to_doubles({node.translation.x, node.translation.y, node.translation.z});
        if (node.rotation != glm::quat(1.0F, 0.0F, 0.0F, 0.0F)) {
            // glm's constructor takes w first, while glTF stores w last.
            out.rotation = to_doubles({node.rotation.x, node.rotation.y, node.rotation.z, node.rotation.w});
        }
        if (node.scale != glm::vec3(1.0F)) out.scale = to_doubles({node.scale.x, node.scale.y, node.scale.z});
        if (!node.parts.empty()) {
            // Plain nodes keep one primitive per part and are not merged as the skin is.
            tinygltf::Mesh mesh;
            mesh.name = node.name;
            for (const auto& part : node.parts) {
                tinygltf::Primitive primitive;
                buffers.primitive_data(part.mesh, primitive);
                primitive.material = part.material;
                mesh.primitives.push_back(primitive);
            }
            gltf.meshes.push_back(mesh);
            out.mesh = static_cast<int>(gltf.meshes.size() - 1);
        }
        gltf.nodes.push_back(out);
    }
    // Children are linked in a second pass, when every node exists, so a parent may stand anywhere
    // in the list. A negative parent makes the node a scene root.
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const int parent = model.nodes[i].parent;
        if (parent < 0) {
            gltf.scenes[0].nodes.push_back(static_cast<int>(i));
        } else {
            gltf.nodes[static_cast<size_t>(parent)].children.push_back(static_cast<int>(i));
        }
    }
    if (model.skin) add_skin(*model.skin, buffers, gltf);
    for (const auto& clip : model.clips) add_clip(clip, buffers, gltf);

    std::filesystem::create_directories(path.parent_path());
    tinygltf::TinyGLTF writer;
    // The flags mean: images not embedded, buffers embedded, no pretty printing, binary output.
    if (!writer.WriteGltfSceneToFile(&gltf, path.string(), false, true, false, true)) {
        throw std::runtime_error(fmt::format("cannot write {}", path));
    }
}

}  // namespace asset_gen
