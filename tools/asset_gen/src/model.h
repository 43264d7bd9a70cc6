#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "mesh.h"

namespace asset_gen {

enum class AlphaMode { Opaque, Mask, Blend };

struct Material {
    std::string name;
    glm::vec4 base_color{1.0F};
    glm::vec3 emissive{0.0F};
    float roughness = 1.0F;
    AlphaMode alpha = AlphaMode::Opaque;
    bool double_sided = false;
};

// Geometry in one material.
struct Part {
    int material = 0;
    Mesh mesh;
};

struct Node {
    std::string name;
    int parent = -1;
    glm::vec3 translation{0.0F};
    glm::quat rotation{1.0F, 0.0F, 0.0F, 0.0F};
    glm::vec3 scale{1.0F};
    std::vector<Part> parts;
};

// Geometry in model space bound wholly to one joint node.
struct SkinnedPart {
    int joint = 0;
    int material = 0;
    Mesh mesh;
};

struct Skin {
    std::string mesh_name;
    std::vector<int> joints;               // node indices
    std::vector<glm::mat4> inverse_binds;  // one per joint, from the rest pose
    std::vector<SkinnedPart> parts;
};

enum class ChannelPath { Rotation, Translation };

// One animated property of one node; values hold quaternions as (x, y, z, w) or translations in xyz.
struct Channel {
    int node = 0;
    ChannelPath path = ChannelPath::Rotation;
    std::vector<float> times;
    std::vector<glm::vec4> values;
};

struct Clip {
    std::string name;
    std::vector<Channel> channels;
};

// A whole glTF file: materials, a node tree (scene 0 holds the root nodes), an optional skin and clips.
struct Model {
    std::vector<Material> materials;
    std::vector<Node> nodes;
    std::optional<Skin> skin;
    std::vector<Clip> clips;
};

// The index of the material with this name, added when absent.
int material(Model& model, const Material& wanted);
int add_node(Model& model, std::string name, int parent, glm::vec3 translation = glm::vec3(0.0F));
// A new node holding one mesh in one material.
int add_piece(Model& model, std::string name, int parent, const Material& mat, Mesh mesh);
glm::mat4 local_matrix(const Node& node);
glm::mat4 global_matrix(const Model& model, int node);

// Convenience colours for flat materials, picked as sRGB (glTF stores base colours linear).
Material flat(std::string name, glm::vec3 rgb, float roughness = 1.0F);
Material glowing(std::string name, glm::vec3 rgb, float strength);

}  // namespace asset_gen
