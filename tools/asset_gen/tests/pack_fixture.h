#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <tiny_gltf.h>
#include <glm/glm.hpp>

namespace asset_gen::testing {

// A pack generated once per test program into a temporary folder.
const std::filesystem::path& generated_pack();
std::filesystem::path fresh_temp_dir(const std::string& name);

tinygltf::Model load_glb(const std::filesystem::path& path);
// Index of the node with this exact name, or -1.
int node_named(const tinygltf::Model& model, const std::string& name);
std::vector<std::string> node_names(const tinygltf::Model& model);
glm::mat4 node_global(const tinygltf::Model& model, int node);
// Every vertex of every mesh of the node and its descendants, moved by `placement` times their
// transform relative to the node (the node's own transform included).
std::vector<glm::vec3> subtree_points(const tinygltf::Model& model, int node, const glm::mat4& placement);
// Every vertex of every node in scene 0, in that file's model space (skinned meshes in their rest pose).
std::vector<glm::vec3> scene_points(const tinygltf::Model& model);

struct Bounds {
    glm::vec3 lo;
    glm::vec3 hi;
    glm::vec3 centre() const { return (lo + hi) * 0.5F; }
};
Bounds bounds_of(const std::vector<glm::vec3>& points);

}  // namespace asset_gen::testing
