/*
 * Generates one asset pack for the test program and turns its glb files into points and boxes that
 * tests can measure. generated_pack() creates the pack on first use, and a static object deletes
 * it at exit. A test then calls load_glb(), looks up a node index by name, and passes it to
 * node_global() for a transform or to subtree_points() for vertices, which bounds_of() reduces to
 * a box.
 */
#include "pack_fixture.h"

#include <unistd.h>

#include <cstring>
#include <limits>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "families.h"

namespace asset_gen::testing {

// The process id keeps test programs running side by side apart. Within one process the same name
// gives the same folder, and a second call wipes what the first one put there.
std::filesystem::path fresh_temp_dir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("asset_gen_test_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

namespace {

// Removes its folder when the test program ends.
struct TempPack {
    std::filesystem::path dir;
    TempPack() : dir(fresh_temp_dir("pack")) { generate_pack(dir); }
    ~TempPack() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // this destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // A destroyed copy would delete the folder while the other object still points to it.
    TempPack(const TempPack&) = delete;
    TempPack& operator=(const TempPack&) = delete;
};

}  // namespace

const std::filesystem::path& generated_pack() {
    static const TempPack pack;
    return pack.dir;
}

tinygltf::Model load_glb(const std::filesystem::path& path) {
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string error, warning;
    if (!loader.LoadBinaryFromFile(&model, &error, &warning, path.string())) {
        throw std::runtime_error(path.string() + ": " + error);
    }
    return model;
}

int node_named(const tinygltf::Model& model, const std::string& name) {
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        if (model.nodes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> node_names(const tinygltf::Model& model) {
    std::vector<std::string> names;
    for (const auto& n : model.nodes) names.push_back(n.name);
    return names;
}

namespace {

// Builds translation * rotation * scale, with the identity for a part the node leaves out. The
// node's matrix field is not read, so models have to store the separate parts.
glm::mat4 local(const tinygltf::Node& n) {
    glm::vec3 t(0.0F), s(1.0F);
    glm::quat r(1.0F, 0.0F, 0.0F, 0.0F);
    if (n.translation.size() == 3) t = glm::vec3(n.translation[0], n.translation[1], n.translation[2]);
    // glTF stores quaternions as x, y, z, w, while this constructor takes w first.
    if (n.rotation.size() == 4)
        r = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
    if (n.scale.size() == 3) s = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
    return glm::translate(glm::mat4(1.0F), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0F), s);
}

int parent_of(const tinygltf::Model& model, int node) {
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        for (int c : model.nodes[i].children) {
            if (c == node) return static_cast<int>(i);
        }
    }
    return -1;
}

// Follows accessor, buffer view and buffer to the first vertex and copies 12 bytes per vertex.
// Stride and component type are not consulted, so POSITION must be tightly packed floats.
std::vector<glm::vec3> positions(const tinygltf::Model& model, const tinygltf::Primitive& primitive) {
    const auto& accessor = model.accessors[static_cast<size_t>(primitive.attributes.at("POSITION"))];
    const auto& view = model.bufferViews[static_cast<size_t>(accessor.bufferView)];
    const auto* data =
        model.buffers[static_cast<size_t>(view.buffer)].data.data() + view.byteOffset + accessor.byteOffset;
    std::vector<glm::vec3> out(accessor.count);
    std::memcpy(out.data(), data, accessor.count * sizeof(glm::vec3));
    return out;
}

void collect(const tinygltf::Model& model, int node, const glm::mat4& parent, bool include_own,
             std::vector<glm::vec3>& out) {
    const auto& n = model.nodes[static_cast<size_t>(node)];
    const glm::mat4 m = include_own ? parent * local(n) : parent;
    if (n.mesh >= 0) {
        for (const auto& primitive : model.meshes[static_cast<size_t>(n.mesh)].primitives) {
            // Skinned vertices are stored in model space already.
            const glm::mat4 vm = n.skin >= 0 ? glm::mat4(1.0F) : m;
            for (const auto& p : positions(model, primitive)) out.emplace_back(vm * glm::vec4(p, 1.0F));
        }
    }
    for (int c : n.children) collect(model, c, m, true, out);
}

}  // namespace

glm::mat4 node_global(const tinygltf::Model& model, int node) {
    glm::mat4 m(1.0F);
    // Walks up to the root, putting each parent's transform on the left. Node -1, which
    // node_named() returns for a missing name, skips the loop and gives the identity.
    for (int n = node; n >= 0; n = parent_of(model, n)) m = local(model.nodes[static_cast<size_t>(n)]) * m;
    return m;
}

std::vector<glm::vec3> subtree_points(const tinygltf::Model& model, int node, const glm::mat4& placement) {
    std::vector<glm::vec3> out;
    collect(model, node, placement, true, out);
    return out;
}

std::vector<glm::vec3> scene_points(const tinygltf::Model& model) {
    std::vector<glm::vec3> out;
    for (int root : model.scenes.at(0).nodes) collect(model, root, glm::mat4(1.0F), true, out);
    return out;
}

Bounds bounds_of(const std::vector<glm::vec3>& points) {
    // The inverted start lets the first point set both corners; lowest() is needed because min()
    // is the smallest positive normal float. An empty list returns this inverted box, so test the
    // list itself for emptiness.
    Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    for (const auto& p : points) {
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    return b;
}

}  // namespace asset_gen::testing
