#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/asset_data/animation_clip.h"
#include "engine/asset_data/handle.h"
#include "engine/asset_data/image.h"
#include "engine/asset_data/material.h"
#include "engine/asset_data/mesh.h"

namespace engine {

struct GltfPrimitive {
    Handle<Mesh> mesh;
    Handle<StandardMaterial> material;  // invalid: the file gave the primitive no material
    Aabb bounds;                        // of the mesh, in its own coordinates
};

struct GltfMesh {
    std::string name;
    std::vector<GltfPrimitive> primitives;
};

struct Skin {
    std::vector<std::uint32_t> joints;             // node indices
    std::vector<glm::mat4> inverse_bind_matrices;  // one per joint
};

// One node of a file, as the whole-file view lists it.
struct GltfNode {
    std::string name;
    std::uint32_t index = 0;  // in the file's node list
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<Handle<GltfNode>> children;
    Handle<GltfMesh> mesh;  // invalid: no mesh
    std::optional<std::uint32_t> skin;
};

// A node as a scene spawns it; children and skins refer to indices of the scene's node list.
struct SceneNode {
    std::string name;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<std::uint32_t> children;
    std::vector<GltfPrimitive> primitives;
    std::optional<std::uint32_t> skin;
};

// Everything needed to spawn one glTF scene: all nodes of the file (so joint and clip indices stay
// valid) and the roots this scene starts from.
struct Scene {
    std::vector<SceneNode> nodes;
    std::vector<std::uint32_t> roots;
    std::vector<Skin> skins;
    // The roots below which a clip of the file animates some node; each gets the animation player.
    std::vector<std::uint32_t> animation_roots;
};

// The whole file.
struct Gltf {
    std::vector<Handle<Scene>> scenes;
    Handle<Scene> default_scene;  // invalid: the file names none
    std::vector<Handle<GltfNode>> nodes;
    std::unordered_map<std::string, Handle<GltfNode>> named_nodes;
    std::vector<Handle<GltfMesh>> meshes;
    std::vector<Handle<StandardMaterial>> materials;
    std::vector<Handle<AnimationClip>> animations;
    std::vector<Skin> skins;
};

}  // namespace engine
