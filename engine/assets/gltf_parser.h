#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/asset_data/gltf.h"

namespace engine {

// A glTF file read into plain data, with indices where the stores will later hold handles.
struct ParsedPrimitive {
    Mesh mesh;
    std::optional<std::uint32_t> material;
    Aabb bounds;  // of the mesh, found while reading so the main thread need not walk the vertices
};

struct ParsedMaterial {
    StandardMaterial material;                        // without its texture handle
    std::optional<std::uint32_t> base_color_texture;  // index into ParsedGltf::textures
};

struct ParsedNode {
    std::string name;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<std::uint32_t> children;
    std::optional<std::uint32_t> mesh;
    std::optional<std::uint32_t> skin;
};

struct ParsedMesh {
    std::string name;
    std::vector<ParsedPrimitive> primitives;
};

struct ParsedGltf {
    std::vector<Image> textures;  // one per glTF texture, its sampler applied
    std::vector<ParsedMaterial> materials;
    std::vector<ParsedMesh> meshes;
    std::vector<ParsedNode> nodes;
    std::vector<std::vector<std::uint32_t>> scenes;  // root nodes of each scene
    // Per scene, the roots below which (themselves included) a curve of some clip animates a node.
    std::vector<std::vector<std::uint32_t>> animation_roots;
    std::optional<std::uint32_t> default_scene;
    std::vector<Skin> skins;
    std::vector<AnimationClip> animations;
};

// Reads a binary (.glb) or JSON glTF 2.0 file. Only triangle-list primitives with 32-bit float
// positions are kept. False with a message for a corrupt file or out-of-range data.
bool parse_gltf(std::span<const std::uint8_t> bytes, ParsedGltf& out, std::string& error);

}  // namespace engine
